/*
 * Drains due tasks on the Qt thread that owns this object: wake queues runDue, which then sets one
 * timer for the earliest task left.
 */
#include "app/qt_main_queue.h"

#include <cmath>

namespace zanvio::app {

QtMainQueue::QtMainQueue() {
    clock_.start();
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &QtMainQueue::runDue);
}

double QtMainQueue::now() const {
    return static_cast<double>(clock_.nsecsElapsed()) / 1e9;
}

void QtMainQueue::wake() {
    QMetaObject::invokeMethod(this, "runDue", Qt::QueuedConnection);
}

void QtMainQueue::runDue() {
    Entry entry;
    while (takeDue(now(), entry)) {
        entry.task();
    }
    double due = 0.0;
    if (earliestDue(due)) {
        const double wait = std::max(0.0, due - now());
        // Rounded up, so a 0.4 ms wait becomes 1 ms rather than a zero timer firing early.
        timer_.start(static_cast<int>(std::ceil(wait * 1000.0)));
    }
}

}  // namespace zanvio::app
