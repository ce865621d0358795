#pragma once

#include <QObject>
#include <QQuickWindow>

#include <optional>

#include "app/window_host.h"
#include "ui/outlets.h"

namespace zanvio::app {

// Gives Escape, Enter and Space to the button of the screen on top that answers the key, as
// if clicked; Escape with no such button goes back. A control that Tab gave the focus keeps Enter
// and Space for itself, and Tab and the arrows stay with Qt's own focus and list handling.
class KeyRouter final : public QObject {
    Q_OBJECT
public:
    KeyRouter(QQuickWindow& window, WindowHost& host);

    // The button key the Qt key stands for, if any.
    static std::optional<ui::KeyEquivalent> equivalentOf(int qtKey);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool press(ui::KeyEquivalent key);
    bool focusedControlTakes(ui::KeyEquivalent key) const;

    QQuickWindow& window_;
    WindowHost& host_;
};

}  // namespace zanvio::app
