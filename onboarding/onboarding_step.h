#pragma once

#include <functional>
#include <memory>
#include <string>

#include "base/main_queue.h"
#include "shell/parent_view_controller.h"

namespace zanvio {

// One of the progress screen's steps. It calls onCompletion when the user may continue.
class OnboardingStepVC : public ParentViewController {
public:
    using ParentViewController::ParentViewController;

    std::function<void()> onCompletion;

protected:
    // Runs onCompletion inside an animation of 0.4 s, so what it changes follows animated.
    void complete();
};

// Shows a text one more character at each tick of a repeating timer on the main queue.
class Typewriter {
public:
    ~Typewriter() { stop(); }

    // shown gets the first 1, 2, ... characters; done runs once the whole text is shown.
    void start(double interval, std::string fullText, std::function<void(const std::string& shown)> shown,
               std::function<void()> done);
    void stop();

private:
    std::shared_ptr<RepeatingTimer> timer_;
};

// The first count characters (code points) of a UTF-8 text.
std::string utf8Prefix(const std::string& text, size_t count);
size_t utf8Length(const std::string& text);

}  // namespace zanvio
