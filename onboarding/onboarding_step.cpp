/*
 * Holds what the steps share: reporting completion inside an animation, and typing a text out
 * character by character. Typewriter counts and cuts the text with the two UTF-8 helpers, so a
 * tick never shows half a character.
 */
#include "onboarding/onboarding_step.h"

#include "ui/animation.h"

namespace zanvio {

void OnboardingStepVC::complete() {
    ui::animate(weakSelf<OnboardingStepVC>(), {0.4}, {}, [this] {
        if (onCompletion) {
            onCompletion();
        }
    });
}

namespace {

bool continuesCharacter(char byte) {
    // UTF-8 continuation bytes have the bits 10xxxxxx. In "é" (C3 A9), C3 gives C0 and starts a
    // character, while A9 gives 80 and continues it.
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

}  // namespace

std::string utf8Prefix(const std::string& text, size_t count) {
    size_t end = 0;
    for (size_t seen = 0; end < text.size() && seen < count; ++seen) {
        ++end;
        // Takes in the rest of the character. For "aéb", 4 bytes long, a count of 2 ends at byte
        // 3.
        while (end < text.size() && continuesCharacter(text[end])) {
            ++end;
        }
    }
    return text.substr(0, end);
}

size_t utf8Length(const std::string& text) {
    size_t count = 0;
    for (const char byte : text) {
        count += continuesCharacter(byte) ? 0 : 1;
    }
    return count;
}

void Typewriter::start(double interval, std::string fullText, std::function<void(const std::string& shown)> shown,
                       std::function<void()> done) {
    // Restarting drops the text in progress, so two timers never type at once.
    stop();
    const size_t length = utf8Length(fullText);
    auto typed = std::make_shared<size_t>(0);
    // The timer's task holds no owner: whoever owns this typewriter stops it by going.
    timer_ = MainQueue::shared().scheduleRepeating(
        interval, [this, typed, length, text = std::move(fullText), shown = std::move(shown), done = std::move(done)] {
            // Reached for an empty text: the first tick calls done without ever calling shown.
            if (*typed >= length) {
                stop();
                done();
                return;
            }
            shown(utf8Prefix(text, *typed + 1));
            ++*typed;
            if (*typed >= length) {
                stop();
                done();
            }
        });
}

void Typewriter::stop() {
    if (timer_) {
        timer_->invalidate();
        timer_.reset();
    }
}

}  // namespace zanvio
