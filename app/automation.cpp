#include "app/automation.h"

#include <QCoreApplication>
#include <QImage>
#include <QTimer>

#include "base/log.h"
#include "ui/alert_controller.h"
#include "ui/application.h"

namespace zanvio::app {

Automation::Automation(const QString& script, QQuickWindow& window, WindowHost& host)
    : QObject(&window), window_(window), host_(host) {
    for (const QString& step : script.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        steps_.append(step.trimmed());
    }
}

void Automation::start() {
    QTimer::singleShot(0, this, &Automation::next);
}

void Automation::next() {
    while (!steps_.isEmpty()) {
        const QStringList words = steps_.takeFirst().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (words.isEmpty()) {
            continue;
        }
        if (words[0] == QLatin1String("wait") && words.size() == 2) {
            QTimer::singleShot(qRound(words[1].toDouble() * 1000.0), this, &Automation::next);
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
        return window_.grabWindow().save(words[1]);
    }
    if (verb == QLatin1String("answer") && words.size() == 2) {
        return answer(words[1]);
    }
    if (verb == QLatin1String("expect") && words.size() == 2) {
        return host_.bridgeFor(words[1]) != nullptr;
    }
    ScreenBridge* bridge = words.size() >= 3 ? host_.bridgeFor(words[1]) : nullptr;
    if (!bridge) {
        return false;
    }
    if (verb == QLatin1String("select") && words.size() == 4) {
        bridge->select(words[2], words[3].toInt());
        return true;
    }
    if (verb == QLatin1String("send")) {
        return bridge->send(words[2], words.value(3)) || bridge->tap(words[2]);
    }
    return false;
}

bool Automation::answer(const QString& choice) {
    auto* top = ui::Application::shared().keyWindow().topMostViewController();
    auto* alert = dynamic_cast<ui::AlertController*>(top);
    if (!alert || (choice != QLatin1String("allow") && choice != QLatin1String("deny"))) {
        return false;
    }
    const bool allow = choice == QLatin1String("allow");
    for (const auto& action : alert->actions()) {
        if ((action.style == ui::AlertActionStyle::cancel) != allow) {
            return alert->tapAction(action.title);
        }
    }
    return false;
}

}  // namespace zanvio::app
