#pragma once

#include <functional>
#include <memory>
#include <mutex>

#include "services/consent_reply.h"

namespace zanvio {

enum class MediaType { camera, microphone };

enum class AuthorizationStatus { notDetermined, restricted, denied, authorized };

// Access to the camera and the microphone. The desktop has no permission service, so the app asks
// the user itself on first use (through the prompt the screens install) and remembers the answer.
class CapturePermissions {
public:
    // Shows the question and calls the reply with the user's answer (at most once; see consent_reply.h).
    using Prompt = std::function<void(MediaType, std::function<void(bool granted)>)>;

    static CapturePermissions& shared();

    void setPrompt(Prompt prompt);

    // The remembered answer; notDetermined when none is stored or the file is unreadable.
    AuthorizationStatus status(MediaType type) const;

    // Answers from the remembered status, or asks through the prompt (on the main queue) and
    // remembers the answer. Without a prompt the answer is no and nothing is stored. A request made
    // while the same question is open waits for its answer instead of asking again. The completion
    // always runs on the main queue.
    void requestAccess(MediaType type, std::function<void(bool granted)> completion);

private:
    mutable std::mutex mutex_;
    Prompt prompt_;
    std::shared_ptr<WaitingAnswers<MediaType, bool>> waiting_ = std::make_shared<WaitingAnswers<MediaType, bool>>();
};

}  // namespace zanvio
