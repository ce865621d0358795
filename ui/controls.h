#pragma once

#include "ui/outlets.h"

namespace zanvio::ui {

// An on/off switch; the drawing side flips isOn and then sends the screen's action.
class Switch : public View {
public:
    Switch() : View("Switch") { expose("isOn", isOn); }
    Property<bool> isOn{false};
};

// A spinning wheel shown while something loads.
class ActivityIndicatorView : public View {
public:
    ActivityIndicatorView() : View("ActivityIndicatorView") { expose("animating", animating); }
    Property<bool> animating{false};
    void startAnimating() { animating.set(true); }
    void stopAnimating() { animating.set(false); }
};

}  // namespace zanvio::ui
