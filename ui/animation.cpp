/*
 * Runs block animations by writing a duration and curve name onto each target, then making the
 * changes at once; the drawing side does the showing over time. A delayed start and the completion
 * both go through the main queue and hold the owner weakly. While changes run, a file-level
 * pointer names the current options, which is how joinCurrentAnimation finds them.
 */
#include "ui/animation.h"

#include "base/main_queue.h"

namespace zanvio::ui {

namespace {

// The animation whose changes are being made; main queue only.
const AnimationOptions* running = nullptr;

const char* curveName(AnimationCurve curve) {
    switch (curve) {
        case AnimationCurve::easeIn: return "easeIn";
        case AnimationCurve::easeOut: return "easeOut";
        case AnimationCurve::linear: return "linear";
        case AnimationCurve::easeInOut: break;
    }
    return "easeInOut";
}

void makeChanges(const AnimationOptions& options, const std::vector<Animatable>& targets,
                 const std::function<void()>& changes) {
    // Targets get their timing before the changes, so a changed value already finds the duration
    // and curve it should be shown with.
    for (const auto& target : targets) {
        target.prepare(options);
    }
    // Restored afterwards, so an animation started inside another's changes hands back to the
    // outer one.
    const AnimationOptions* outer = running;
    running = &options;
    if (changes) {
        changes();
    }
    running = outer;
}

}  // namespace

void Animatable::prepare(const AnimationOptions& options) const {
    duration_->set(options.duration);
    curve_->set(curveName(options.curve));
}

void animate(const std::weak_ptr<const void>& owner, const AnimationOptions& options, std::vector<Animatable> targets,
             std::function<void()> changes, std::function<void()> completion) {
    auto finish = [owner, options, completion = std::move(completion)] {
        if (!completion) {
            return;
        }
        // Counted from when the changes are made: with delay 0.2 and duration 0.3 the completion
        // comes about 0.5 seconds after the call.
        MainQueue::shared().asyncAfter(options.duration, [owner, completion] {
            if (!owner.expired()) {
                completion();
            }
        });
    };
    if (options.delay <= 0.0) {
        makeChanges(options, targets, changes);
        finish();
        return;
    }
    MainQueue::shared().asyncAfter(options.delay, [owner, options, targets = std::move(targets),
                                                   changes = std::move(changes), finish = std::move(finish)] {
        if (owner.expired()) {
            return;
        }
        makeChanges(options, targets, changes);
        finish();
    });
}

void joinCurrentAnimation(const Animatable& target) {
    // Outside an animation the default options give duration 0.
    target.prepare(running ? *running : AnimationOptions{});
}

}  // namespace zanvio::ui
