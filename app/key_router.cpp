/*
 * Watches the window's key presses before the window handles them and turns the plain ones it
 * knows into a button press or a step back. eventFilter() returns true only when press() has
 * acted, which ends the event there; in the other cases the key travels on through Qt's usual
 * delivery.
 */
#include "app/key_router.h"

#include <QKeyEvent>

#include "app/controls.h"
#include "ui/application.h"

namespace zanvio::app {

KeyRouter::KeyRouter(QQuickWindow& window, WindowHost& host) : QObject(&window), window_(window), host_(host) {
    window_.installEventFilter(this);
}

std::optional<ui::KeyEquivalent> KeyRouter::equivalentOf(int qtKey) {
    switch (qtKey) {
        case Qt::Key_Escape:
            return ui::KeyEquivalent::escape;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return ui::KeyEquivalent::enter;
        case Qt::Key_Space:
            return ui::KeyEquivalent::space;
        default:
            return std::nullopt;
    }
}

bool KeyRouter::eventFilter(QObject* watched, QEvent* event) {
    if (watched != &window_ || event->type() != QEvent::KeyPress) {
        return false;
    }
    const auto* keyEvent = static_cast<QKeyEvent*>(event);
    const auto key = equivalentOf(keyEvent->key());
    // The Enter key of the number pad arrives with KeypadModifier set, so that one modifier counts
    // as plain.
    const bool plain = keyEvent->modifiers() == Qt::NoModifier || keyEvent->modifiers() == Qt::KeypadModifier;
    if (!key || !plain) {
        return false;
    }
    if (focusedControlTakes(*key)) {
        return false;
    }
    return press(*key);
}

bool KeyRouter::focusedControlTakes(ui::KeyEquivalent key) const {
    // Only Tab gives an item the focus here: a button, a switch, a list or a grid, each of which
    // presses or picks on Enter and Space.
    const QQuickItem* focused = window_.activeFocusItem();
    // The content item having the focus means that no control has it. Escape is never left to a
    // focused control.
    return key != ui::KeyEquivalent::escape && focused && focused != window_.contentItem() && focused->isVisible() &&
           focused->isEnabled();
}

bool KeyRouter::press(ui::KeyEquivalent key) {
    const std::vector<QQuickItem*> shown = host_.shownItems();
    if (shown.empty()) {
        return false;
    }
    // The top screen's controls, the one drawn last first.
    const std::vector<Control> controls = controlsBelow(*shown.back());
    // A button that answers the key but is covered, hidden or disabled is passed over, and the
    // search goes on with those drawn beneath it.
    for (auto control = controls.rbegin(); control != controls.rend(); ++control) {
        const ui::Button* button = control->button();
        if (button && button->answersKey(key) && isReachable(*control->item)) {
            return activate(*control->item);
        }
    }
    // Reached only when no button took the key. Enter and Space then return false and go on to Qt.
    return key == ui::KeyEquivalent::escape && ui::Application::shared().keyWindow().goBack();
}

}  // namespace zanvio::app
