#pragma once

#include <string>

#include "ui/outlets.h"

namespace zanvio::ui {

// A picture that turns without end, one full turn per period; a negative turn goes the other way.
class RotatingView : public ImageView {
public:
    RotatingView(std::string key, double turnRadians, double periodSeconds)
        : animationKey(std::move(key)), turn(turnRadians), secondsPerTurn(periodSeconds) {
        expose("turn", turn);
        expose("secondsPerTurn", secondsPerTurn);
        expose("animating", animating);
    }

    const std::string animationKey;
    Property<double> turn;
    Property<double> secondsPerTurn;
    Property<bool> animating{true};
};

}  // namespace zanvio::ui
