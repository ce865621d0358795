#pragma once

#include <QLocalServer>
#include <QObject>
#include <QString>

#include <functional>

namespace zanvio::app {

// One running app per user and Zanvio home: a second start hands its request (a quick-action
// type, or nothing to just come forward) to the first over a local socket and ends.
class SingleInstance final : public QObject {
    Q_OBJECT
public:
    explicit SingleInstance(QObject* parent = nullptr);

    // True when another instance took the request; this process should end.
    bool handOver(const QString& request);
    // Starts listening; each request that arrives goes to the handler.
    void listen(std::function<void(const QString&)> handler);

private:
    QString name_;
    QLocalServer server_;
};

}  // namespace zanvio::app
