#include "app/automation.h"

#include <QCoreApplication>
#include <QImage>
#include <QTimer>

#include "base/log.h"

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
    ScreenBridge* bridge = words.size() >= 3 ? host_.bridgeFor(words[1]) : nullptr;
    if (!bridge) {
        return false;
    }
    if (verb == QLatin1String("select") && words.size() == 4) {
        bridge->select(words[2], words[3].toInt());
        return true;
    }
    if (verb == QLatin1String("send")) {
        return bridge->send(words[2], words.value(3));
    }
    return false;
}

}  // namespace zanvio::app
