#pragma once

#include <QQuickItem>
#include <QString>

#include <vector>

#include "app/screen_bridge.h"
#include "ui/outlets.h"

namespace zanvio::app {

// An item of an interface file bound to one outlet of a screen or cell: what a person clicks.
struct Control {
    QQuickItem* item = nullptr;
    ScreenBridge* bridge = nullptr;
    QString outlet;

    // The outlet as a button, when it is one.
    ui::Button* button() const;
};

// Every control below the item, in drawing order: a later one is drawn over an earlier one.
std::vector<Control> controlsBelow(QQuickItem& root);

// Whether a person can press the control: shown, enabled, and a press at its centre would reach
// it (or something inside it), not something drawn over it.
bool isReachable(const QQuickItem& item);

// The item's centre in window coordinates.
QPointF centreInWindow(const QQuickItem& item);

// Presses the control as a click would, through the handler its interface file gives it.
bool activate(QQuickItem& item);

}  // namespace zanvio::app
