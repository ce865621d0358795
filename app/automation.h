#pragma once

#include <QObject>
#include <QQuickWindow>
#include <QStringList>

#include "app/window_host.h"

namespace zanvio::app {

// Drives the running app from a short script, for screenshots and the end-to-end tests:
//   click CLASS OUTLET [INDEX]: a mouse press and release at the centre of the control (or of the
//     grid or table row INDEX), once a person could reach it, through the window's own delivery;
//   click X Y: the same at a point of the window;  key NAME: a key press and release (Escape,
//     Return, Space, Tab, Backtab, Left, ...);  wait SECONDS;  shot FILE.png;
//   expect CLASS [WITHIN_SECONDS]: the screen on top;  quit.
// For what has no control: select CLASS OUTLET INDEX; scroll CLASS OUTLET OFFSET;
//   send CLASS ACTION [SENDER] (a send whose action the screen lacks taps the button of that name).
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
    // Clicks the control once it is reachable; ends the app with status 4 when it is not by the
    // deadline.
    void click(const QStringList& words, double deadline);
    bool clickAt(QPointF point);
    void afterInput();
    bool key(const QString& name);
    QQuickItem* findControl(const QStringList& words) const;

    // How long a click waits for its control to come into reach (a screen sliding in, say).
    static constexpr double kReachSeconds = 5.0;
    static constexpr int kInputPauseMilliseconds = 150;

    QStringList steps_;
    QQuickWindow& window_;
    WindowHost& host_;
};

}  // namespace zanvio::app
