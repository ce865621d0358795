#pragma once

#include <QLocalServer>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

#include "base/file_lock.h"

namespace zanvio::app {

// One running app per user and Zanvio home: the first to start owns the home's local socket for
// as long as it runs; a later start hands its request (a quick-action type, or nothing to just
// come forward) to it and ends, and never takes the socket away from it.
class SingleInstance final : public QObject {
    Q_OBJECT
public:
    explicit SingleInstance(QObject* parent = nullptr);

    // Makes this the home's one instance; false when another runs for it (hand over then).
    bool claim();
    // True when the running instance took the request; this process should end. It may still be
    // starting, so it is given a few seconds to answer.
    bool handOver(const QString& request);
    // Starts listening, as the instance that claimed the home; each request that arrives goes to
    // the handler.
    void listen(std::function<void(const QString&)> handler);

private:
    QString name_;
    std::unique_ptr<FileLock> ownership_;
    QLocalServer server_;
};

}  // namespace zanvio::app
