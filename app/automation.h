#pragma once

#include <QObject>
#include <QQuickWindow>
#include <QStringList>

#include "app/window_host.h"

namespace zanvio::app {

// Drives the running app from a short script, for screenshots and the end-to-end test:
//   wait SECONDS; shot FILE.png; select CLASS OUTLET INDEX; send CLASS ACTION [SENDER];
//   answer allow|deny (the dialog on top); expect CLASS (a screen of that class is shown); quit
// A send whose action the screen does not have taps the button of that name instead.
class Automation final : public QObject {
    Q_OBJECT
public:
    Automation(const QString& script, QQuickWindow& window, WindowHost& host);
    void start();

private:
    void next();
    bool run(const QStringList& words);
    static bool answer(const QString& choice);

    QStringList steps_;
    QQuickWindow& window_;
    WindowHost& host_;
};

}  // namespace zanvio::app
