#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/outlets.h"

namespace zanvio::ui {

enum class AnimationCurve { easeInOut, easeIn, easeOut, linear };

struct AnimationOptions {
    double duration = 0.0;
    double delay = 0.0;
    AnimationCurve curve = AnimationCurve::easeInOut;
};

// An outlet whose changes the drawing side can show over time: a view or a constraint.
class Animatable {
public:
    Animatable(View& view) : duration_(&view.transitionDuration), curve_(&view.transitionCurve) {}  // NOLINT
    Animatable(LayoutConstraint& constraint)  // NOLINT
        : duration_(&constraint.transitionDuration), curve_(&constraint.transitionCurve) {}

    void prepare(const AnimationOptions& options) const;

private:
    Property<double>* duration_;
    Property<std::string>* curve_;
};

// Block animations on the main queue. After the delay the changes are made at once and the
// targets are told to show them over the duration; the completion runs when the duration has
// passed. Nothing runs once the owner is gone, so a closed screen ends its animations silently.
void animate(const std::weak_ptr<const void>& owner, const AnimationOptions& options, std::vector<Animatable> targets,
             std::function<void()> changes, std::function<void()> completion = {});

// Lets an outlet changed by code inside an animation's changes follow that animation (it shows
// its changes at once outside of one).
void joinCurrentAnimation(const Animatable& target);

}  // namespace zanvio::ui
