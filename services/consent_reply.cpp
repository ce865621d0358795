/*
 * Turns two callbacks into one reply, and at most one of the two ever runs. All copies of the
 * reply share one object, whose destructor runs the dropped callback if the last copy goes away
 * without an answer.
 */
#include "services/consent_reply.h"

#include <atomic>
#include <memory>
#include <utility>

namespace zanvio {
namespace {

class OnceReply {
public:
    OnceReply(std::function<void(bool)> answered, std::function<void()> dropped)
        : answered_(std::move(answered)), dropped_(std::move(dropped)) {}
    ~OnceReply() {
        if (!done_.exchange(true) && dropped_) {
            dropped_();
        }
    }
    OnceReply(const OnceReply&) = delete;
    OnceReply& operator=(const OnceReply&) = delete;

    void answer(bool granted) {
        // exchange returns the old value, so of two racing answers just one sees false and is
        // passed on.
        if (!done_.exchange(true) && answered_) {
            answered_(granted);
        }
    }

private:
    std::function<void(bool)> answered_;
    std::function<void()> dropped_;
    std::atomic<bool> done_{false};
};

}  // namespace

std::function<void(bool granted)> consentReply(std::function<void(bool granted)> answered,
                                               std::function<void()> dropped) {
    auto once = std::make_shared<OnceReply>(std::move(answered), std::move(dropped));
    return [once](bool granted) { once->answer(granted); };
}

}  // namespace zanvio
