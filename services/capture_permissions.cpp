/*
 * Answers whether the app may use the camera or the microphone, asking the user when no answer is
 * stored. requestAccess() replies at once from the stored status or else joins the list of waiting
 * completions, and only the request that opens the question shows the prompt. The reply stores the
 * answer and then releases everyone waiting for that media type.
 */
#include "services/capture_permissions.h"

#include "base/main_queue.h"
#include "services/consent_reply.h"
#include "services/permission_store.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace zanvio {
namespace {

// These names are the keys in the stored file, so changing one would orphan the answers saved
// under it.
std::string keyFor(MediaType type) {
    return type == MediaType::camera ? "camera" : "microphone";
}

// Queued even when the answer is already known, so callers see the same order of events in either
// case. An empty completion is ignored.
void completeOnMain(std::function<void(bool)> completion, bool granted) {
    if (completion) {
        MainQueue::shared().async([completion = std::move(completion), granted] { completion(granted); });
    }
}

}  // namespace

CapturePermissions& CapturePermissions::shared() {
    static CapturePermissions permissions;
    return permissions;
}

void CapturePermissions::setPrompt(Prompt prompt) {
    std::lock_guard lock(mutex_);
    prompt_ = std::move(prompt);
}

AuthorizationStatus CapturePermissions::status(MediaType type) const {
    const std::optional<std::string> stored = PermissionStore::answer(keyFor(type));
    if (stored == "authorized") {
        return AuthorizationStatus::authorized;
    }
    if (stored == "denied") {
        return AuthorizationStatus::denied;
    }
    // Set by whoever administers the machine, never by an answer in the app.
    if (stored == "restricted") {
        return AuthorizationStatus::restricted;
    }
    // Reached with no stored answer and also with any text other than the three above.
    return AuthorizationStatus::notDetermined;
}

void CapturePermissions::requestAccess(MediaType type, std::function<void(bool granted)> completion) {
    switch (status(type)) {
        case AuthorizationStatus::authorized: completeOnMain(std::move(completion), true); return;
        case AuthorizationStatus::restricted:
        case AuthorizationStatus::denied: completeOnMain(std::move(completion), false); return;
        case AuthorizationStatus::notDetermined: break;
    }
    Prompt prompt;
    {
        // The prompt is copied so that it runs without the lock, and may itself call setPrompt().
        std::lock_guard lock(mutex_);
        prompt = prompt_;
    }
    if (!prompt) {
        completeOnMain(std::move(completion), false);
        return;
    }
    // Registered before the prompt is queued, so even an immediate reply finds this completion in
    // the list.
    if (!waiting_->add(type, std::move(completion))) {
        return;
    }
    // Captures the shared list instead of this, so a late reply does not depend on the object.
    const auto answerAll = [waiting = waiting_, type](bool granted) {
        for (auto& answered : waiting->take(type)) {
            completeOnMain(std::move(answered), granted);
        }
    };
    auto reply = consentReply(
        [answerAll, type](bool granted) {
            // Stored before the completions are queued, so one that checks status() can find the
            // new answer. A dropped question tells the waiters no but stores nothing, so the next
            // request asks again.
            PermissionStore::remember(keyFor(type), granted ? "authorized" : "denied");
            answerAll(granted);
        },
        [answerAll] { answerAll(false); });
    MainQueue::shared().async([prompt = std::move(prompt), type, reply = std::move(reply)] { prompt(type, reply); });
}

}  // namespace zanvio
