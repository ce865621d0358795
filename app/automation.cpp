/*
 * Plays a script of steps separated by semicolons into the live window. next() takes them off
 * steps_ in order: run() finishes some at once, while a wait, expect, click or key returns to the
 * event loop and calls next() again later. Both the script's steps and the deadlines are kept by
 * timers rather than by blocking, so the app goes on drawing in between. A step that cannot be run
 * ends the app with status 3, one that misses its deadline with status 4. start() is for one call
 * only, as a second would set off another chain taking from the same steps_.
 */
#include "app/automation.h"

#include <QCoreApplication>
#include <QImage>
#include <QKeySequence>
#include <QTest>
#include <QTimer>

#include "app/controls.h"

#include "base/log.h"
#include "base/main_queue.h"
#include "ui/alert_controller.h"
#include "ui/application.h"

namespace zanvio::app {

// The window is the QObject parent, so this object and its pending timers go when the window does.
Automation::Automation(const QString& script, QQuickWindow& window, WindowHost& host)
    : QObject(&window), window_(window), host_(host) {
    // Only semicolons part the steps. A blank one, as in "wait 1; ;quit", survives as an empty
    // string and is skipped by next().
    for (const QString& step : script.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        steps_.append(step.trimmed());
    }
}

void Automation::start() {
    // A person types into the window they look at: it has the keyboard, with or without a window
    // manager to give it.
    window_.requestActivate();
    // The first step waits for the event loop: main() calls start() before exec(), and
    // QCoreApplication::exit() has no effect until the loop runs.
    QTimer::singleShot(0, this, &Automation::next);
}

void Automation::next() {
    // Steps that finish at once are worked off in this loop. A step that needs time returns
    // instead, and must arrange exactly one later call of next().
    while (!steps_.isEmpty()) {
        const QStringList words = steps_.takeFirst().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (words.isEmpty()) {
            continue;
        }
        if (words[0] == QLatin1String("wait") && words.size() == 2) {
            // "wait 0.5" comes back after 500 milliseconds.
            QTimer::singleShot(qRound(words[1].toDouble() * 1000.0), this, &Automation::next);
            return;
        }
        if (words[0] == QLatin1String("expect") && (words.size() == 2 || words.size() == 3)) {
            // Without a third word, value(2) is empty and counts as 0, so the deadline is already
            // here and the first look decides. "expect CLASS 2" keeps looking for two seconds.
            expect(words[1], MainQueue::shared().now() + words.value(2).toDouble());
            return;
        }
        if (words[0] == QLatin1String("click") && (words.size() == 3 || words.size() == 4)) {
            click(words, MainQueue::shared().now() + kReachSeconds);
            return;
        }
        // A key name that gives no key falls through to run(), as do known verbs with a wrong
        // number of words. run() refuses them, which leads to status 3.
        if (words[0] == QLatin1String("key") && words.size() == 2 && key(words[1])) {
            afterInput();
            return;
        }
        if (!run(words)) {
            logLine("automation: cannot run \"" + words.join(QLatin1Char(' ')).toStdString() + "\"");
            QCoreApplication::exit(3);
            return;
        }
    }
}

bool Automation::run(const QStringList& words) {
    const QString& verb = words[0];
    if (verb == QLatin1String("quit")) {
        QCoreApplication::quit();
        return true;
    }
    if (verb == QLatin1String("shot") && words.size() == 2) {
        // The image format follows from the file's suffix, and a file that cannot be written makes
        // the step fail. The path cannot hold spaces, as steps are split at them.
        return window_.grabWindow().save(words[1]);
    }
    if (verb == QLatin1String("answer") && words.size() == 2) {
        return answer(words[1]);
    }

    // The remaining verbs name a screen class and something in it, so fewer than three words leave
    // no bridge and the step is refused.
    ScreenBridge* bridge = words.size() >= 3 ? host_.bridgeFor(words[1]) : nullptr;
    if (!bridge) {
        return false;
    }
    if (verb == QLatin1String("select") && words.size() == 4) {
        bridge->select(words[2], words[3].toInt());
        return true;
    }
    if (verb == QLatin1String("scroll") && words.size() == 4) {
        return bridge->scrolled(words[2], words[3].toDouble());
    }
    if (verb == QLatin1String("send")) {
        // The tap is tried only when send() returns false. A missing sender is passed as an empty
        // string.
        return bridge->send(words[2], words.value(3)) || bridge->tap(words[2]);
    }
    return false;
}

bool Automation::answer(const QString& choice) {
    if (choice != QLatin1String("allow") && choice != QLatin1String("deny")) {
        return false;
    }
    // The cast gives null both when no screen is on top and when the one on top is not an alert.
    auto* question = dynamic_cast<ui::AlertController*>(ui::Application::shared().keyWindow().topMostViewController());
    if (!question) {
        return false;
    }
    // The refusing button is the cancelling one.
    const bool allow = choice == QLatin1String("allow");
    for (const ui::AlertAction& action : question->actions()) {
        // For "allow" this picks the first action whose style is not cancel, for "deny" the first
        // whose style is cancel. An alert without such an action makes the step fail.
        if ((action.style == ui::AlertActionStyle::cancel) != allow) {
            return question->tapAction(action.title);
        }
    }
    return false;
}

void Automation::expect(const QString& className, double deadline) {
    const ui::ViewController* top = ui::Application::shared().keyWindow().topMostViewController();
    const QString shown = top ? QString::fromStdString(top->className()) : QStringLiteral("nothing");
    // A step screen shown inside the screen on top counts as on top too.
    const ScreenBridge* topBridge = top ? host_.bridgeFor(shown) : nullptr;
    if (shown == className || (topBridge && topBridge->shownChild(className))) {
        next();
        return;
    }
    if (MainQueue::shared().now() < deadline) {
        // Looks again every 100 milliseconds. The class name and deadline are captured by value
        // because the caller's word list is gone by then.
        QTimer::singleShot(100, this, [this, className, deadline] { expect(className, deadline); });
        return;
    }
    logLine("automation: expected " + className.toStdString() + " on top, found " + shown.toStdString());
    QCoreApplication::exit(4);
}

}  // namespace zanvio::app

namespace zanvio::app {

namespace {

// Qt Quick's ItemView.Contain: scrolled just far enough to show the whole row.
constexpr int kContainMode = 4;

}  // namespace

// Gives null when nothing matches at the moment, which click() takes as "not yet" rather than as a
// failure.
QQuickItem* Automation::findControl(const QStringList& words) const {
    const QString& className = words[1];
    const QString& outlet = words[2];
    const std::vector<QQuickItem*> shown = host_.shownItems();
    // The top screen first, and in it the control drawn last.
    for (auto screen = shown.rbegin(); screen != shown.rend(); ++screen) {
        const std::vector<Control> controls = controlsBelow(**screen);
        for (auto each = controls.rbegin(); each != controls.rend(); ++each) {
            const Control& control = *each;
            if (control.outlet != outlet || control.bridge->className() != className) {
                continue;
            }
            if (words.size() == 3) {
                return control.item;
            }
            // A row or tile of a list or grid: brought into view first, as a person scrolls to it.
            const int index = words[3].toInt();
            // The view must scroll first: itemAtIndex gives null for a row that has no item, and
            // views make items only for rows in or near the visible part.
            QMetaObject::invokeMethod(control.item, "positionViewAtIndex", Q_ARG(int, index), Q_ARG(int, kContainMode));
            QQuickItem* cell = nullptr;
            QMetaObject::invokeMethod(control.item, "itemAtIndex", Q_RETURN_ARG(QQuickItem*, cell), Q_ARG(int, index));
            return cell;
        }
    }
    return nullptr;
}

void Automation::click(const QStringList& words, double deadline) {
    bool isPoint = false;
    const double x = words[1].toDouble(&isPoint);
    // The first word decides: "click 120 300" is a point, "click CLASS OUTLET" is not. With a
    // fourth word it is looked up as a control in either case.
    if (isPoint && words.size() == 3) {
        if (!clickAt({x, words[2].toDouble()})) {
            QCoreApplication::exit(3);
            return;
        }
        afterInput();
        return;
    }
    // Looked up afresh on each try, since the item may appear, move or be replaced between two
    // tries.
    QQuickItem* control = findControl(words);
    if (control && isReachable(*control)) {
        // The result needs no check, as isReachable() has already found this centre inside the
        // window.
        clickAt(centreInWindow(*control));
        afterInput();
        return;
    }
    if (MainQueue::shared().now() < deadline) {
        QTimer::singleShot(100, this, [this, words, deadline] { click(words, deadline); });
        return;
    }
    logLine("automation: " + words.join(QLatin1Char(' ')).toStdString() + ": no such control a person could reach");
    QCoreApplication::exit(4);
}

void Automation::afterInput() {
    // A person's next move comes after the screen took the last one in.
    QTimer::singleShot(kInputPauseMilliseconds, this, &Automation::next);
}

bool Automation::clickAt(QPointF point) {
    if (!QRectF(0.0, 0.0, window_.width(), window_.height()).contains(point)) {
        return false;
    }
    // Through the window system's own entry, as the display server's events arrive.
    QTest::mouseClick(&window_, Qt::LeftButton, Qt::NoModifier, point.toPoint());
    return true;
}

bool Automation::key(const QString& name) {
    const QKeySequence sequence = QKeySequence::fromString(name);
    if (sequence.isEmpty()) {
        return false;
    }
    // Modifiers in the name, as in "Ctrl+A", are sent along. Of a sequence of several presses only
    // the first is used.
    const QKeyCombination combination = sequence[0];
    QTest::keyClick(&window_, combination.key(), combination.keyboardModifiers());
    return true;
}

}  // namespace zanvio::app
