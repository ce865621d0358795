#pragma once

#include <QObject>
#include <QQuickWindow>
#include <QStringList>

#include "app/window_host.h"

namespace zanvio::app {

// Drives the running app from a short script, for screenshots and the end-to-end test:
//   wait SECONDS; shot FILE.png; select CLASS OUTLET INDEX; send CLASS ACTION [SENDER];
//   answer allow|deny (the question on screen); expect CLASS [WITHIN_SECONDS]; quit
// A send whose action the screen does not have taps the button of that name instead.
class Automation final : public QObject {
    Q_OBJECT
public:
    Automation(const QString& script, QQuickWindow& window, WindowHost& host);
    void start();

private:
    void next();
    bool run(const QStringList& words);
    bool answer(const QString& choice);
    // Goes on once the screen on top is of the class; ends the app with status 4 when it is not
    // by the deadline.
    void expect(const QString& className, double deadline);

    QStringList steps_;
    QQuickWindow& window_;
    WindowHost& host_;
};

}  // namespace zanvio::app
