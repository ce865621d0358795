#include "app/controls.h"

#include <QJSValue>
#include <QQuickWindow>

#include <algorithm>

namespace zanvio::app {

namespace {

// A control names its outlet as "outlet"; a settings row names the button it stands for, and a
// tap area the action it sends.
QString outletOf(const QQuickItem& item) {
    for (const char* name : {"outlet", "button", "action"}) {
        const QString value = item.property(name).toString();
        if (!value.isEmpty()) {
            return value;
        }
    }
    return {};
}

void collect(QQuickItem& item, std::vector<Control>& controls) {
    if (!item.isVisible()) {
        return;
    }
    const QVariant vc = item.property("vc");
    auto* bridge = qobject_cast<ScreenBridge*>(vc.canConvert<QJSValue>() ? vc.value<QJSValue>().toQObject() : vc.value<QObject*>());
    const QString outlet = outletOf(item);
    if (bridge && !outlet.isEmpty()) {
        controls.push_back({&item, bridge, outlet});
    }
    QList<QQuickItem*> children = item.childItems();
    // Siblings are drawn in order of z, then of declaration.
    std::stable_sort(children.begin(), children.end(), [](const QQuickItem* a, const QQuickItem* b) { return a->z() < b->z(); });
    for (QQuickItem* child : children) {
        collect(*child, controls);
    }
}

// A mouse area keeps an "enabled" of its own, apart from the item's: switched off, it lets presses
// through while the item still counts as enabled.
bool takesPresses(const QQuickItem& item) {
    return (item.acceptedMouseButtons() & Qt::LeftButton) && item.property("enabled").toBool();
}

// The item a mouse press at a point of the window goes to, as Qt Quick delivers it: the top-most
// shown, enabled item there that takes mouse buttons; what takes none (a picture, a text, a
// backdrop) lets the press through to what lies below, and a clipping item hides its children
// outside itself.
const QQuickItem* pressTarget(const QQuickItem& item, QPointF scenePoint) {
    if (!item.isVisible() || !item.isEnabled()) {
        return nullptr;
    }
    const bool inside = item.contains(item.mapFromScene(scenePoint));
    if (item.clip() && !inside) {
        return nullptr;
    }
    QList<QQuickItem*> children = item.childItems();
    std::stable_sort(children.begin(), children.end(), [](const QQuickItem* a, const QQuickItem* b) { return a->z() < b->z(); });
    for (auto child = children.rbegin(); child != children.rend(); ++child) {
        if (const QQuickItem* target = pressTarget(**child, scenePoint)) {
            return target;
        }
    }
    return inside && takesPresses(item) ? &item : nullptr;
}

}  // namespace

ui::Button* Control::button() const {
    return bridge ? dynamic_cast<ui::Button*>(bridge->owner()->outlet(outlet.toStdString())) : nullptr;
}

std::vector<Control> controlsBelow(QQuickItem& root) {
    std::vector<Control> controls;
    collect(root, controls);
    return controls;
}

QPointF centreInWindow(const QQuickItem& item) {
    return item.mapToScene(QPointF(item.width() / 2.0, item.height() / 2.0));
}

bool isReachable(const QQuickItem& item) {
    QQuickWindow* window = item.window();
    if (!window || !item.isVisible() || !item.isEnabled() || item.width() <= 0.0 || item.height() <= 0.0) {
        return false;
    }
    const QPointF centre = centreInWindow(item);
    if (!QRectF(0.0, 0.0, window->width(), window->height()).contains(centre)) {
        return false;
    }
    for (const QQuickItem* hit = pressTarget(*window->contentItem(), centre); hit; hit = hit->parentItem()) {
        if (hit == &item) {
            return true;
        }
    }
    return false;
}

bool activate(QQuickItem& item) {
    const int method = item.metaObject()->indexOfMethod("activate()");
    return method >= 0 && item.metaObject()->method(method).invoke(&item, Qt::DirectConnection);
}

}  // namespace zanvio::app
