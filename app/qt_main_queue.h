#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include "base/main_queue.h"

namespace zanvio::app {

// The main queue on Qt's event loop: work posted from any thread runs on the GUI thread.
class QtMainQueue final : public QObject, public MainQueue {
    Q_OBJECT
public:
    QtMainQueue();
    double now() const override;

private:
    void wake() override;
    Q_INVOKABLE void runDue();

    QElapsedTimer clock_;
    QTimer timer_;
};

}  // namespace zanvio::app
