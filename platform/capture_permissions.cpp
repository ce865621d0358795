/*
 * Decides camera and microphone access from the stored answer, and prompts only when there is
 * none. requestAccess() queues completions by media type: the first starts the prompt and later
 * ones wait for its answer. The reply is stored, then Waiting::answer() empties the queue and
 * posts each completion to the main queue. One mutex guards the prompt, another the queues.
 */
#include "platform/capture_permissions.h"

#include "platform/consent_reply.h"
#include "platform/main_queue.h"
#include "platform/permission_store.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace zanvio {
namespace {

std::string keyFor(MediaType type) {
    return type == MediaType::camera ? "camera" : "microphone";
}

void completeOnMain(std::function<void(bool)> completion, bool granted) {
    // A caller may pass an empty completion; it is simply dropped.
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
    // Also covers stored text that matches none of the three words, so the user is asked again.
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
        std::lock_guard lock(mutex_);
        // Copied under the lock, so setPrompt() can replace the original while this request uses
        // its copy.
        prompt = prompt_;
    }
    if (!prompt) {
        // Refuses without storing anything, so a later request can still ask once a prompt is set.
        completeOnMain(std::move(completion), false);
        return;
    }
    {
        std::lock_guard lock(waiting_->mutex);
        auto& completions = waiting_->completions[type];
        completions.push_back(std::move(completion));
        // The size includes the completion just added: 1 goes on to prompt, 2 or more leaves it to
        // the prompt under way.
        if (completions.size() > 1) {
            return;
        }
    }
    // Both functions share ownership of the waiting lists and do not use this object. The second
    // one answers false but stores nothing, so the status stays undetermined.
    auto reply = consentReply(
        [waiting = waiting_, type](bool granted) {
            // Stored before the waiting callers are told, so a completion that checks status()
            // finds the new answer.
            PermissionStore::remember(keyFor(type), granted ? "authorized" : "denied");
            waiting->answer(type, granted);
        },
        [waiting = waiting_, type] { waiting->answer(type, false); });
    MainQueue::shared().async([prompt = std::move(prompt), type, reply = std::move(reply)] { prompt(type, reply); });
}

void CapturePermissions::Waiting::answer(MediaType type, bool granted) {
    std::vector<std::function<void(bool)>> answered;
    {
        std::lock_guard lock(mutex);
        // Swapping leaves an empty list, so the next request counts as first again, and the
        // completions are posted outside the lock.
        answered.swap(completions[type]);
    }
    for (auto& completion : answered) {
        completeOnMain(std::move(completion), granted);
    }
}

}  // namespace zanvio
