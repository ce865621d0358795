#include "services/tracking_permission.h"

#include <memory>
#include <utility>

#include "base/main_queue.h"
#include "services/consent_reply.h"
#include "services/permission_store.h"

namespace zanvio {

namespace {

constexpr const char* kTrackingKey = "tracking";

}  // namespace

TrackingPermission& TrackingPermission::shared() {
    static TrackingPermission permission;
    return permission;
}

void TrackingPermission::setPrompt(Prompt prompt) {
    std::lock_guard lock(mutex_);
    prompt_ = std::move(prompt);
}

TrackingAuthorizationStatus TrackingPermission::status() const {
    const std::optional<std::string> stored = PermissionStore::answer(kTrackingKey);
    if (stored == "authorized") {
        return TrackingAuthorizationStatus::authorized;
    }
    if (stored == "denied") {
        return TrackingAuthorizationStatus::denied;
    }
    // Set by whoever administers the machine, never by an answer in the app.
    if (stored == "restricted") {
        return TrackingAuthorizationStatus::restricted;
    }
    return TrackingAuthorizationStatus::notDetermined;
}

void TrackingPermission::ask(std::function<void(std::optional<bool> answer)> completion) {
    Prompt prompt;
    {
        std::lock_guard lock(mutex_);
        prompt = prompt_;
    }
    auto done = [completion = std::move(completion)](std::optional<bool> answer) {
        MainQueue::shared().async([completion, answer] { completion(answer); });
    };
    if (!prompt) {
        done(std::nullopt);
        return;
    }
    auto reply = consentReply(
        [done](bool allowed) {
            PermissionStore::remember(kTrackingKey, allowed ? "authorized" : "denied");
            done(allowed);
        },
        [done] { done(std::nullopt); });
    MainQueue::shared().async([prompt = std::move(prompt), reply = std::move(reply)] { prompt(reply); });
}

void TrackingPermission::requestTrackingAuthorization(std::function<void(TrackingAuthorizationStatus)> completion) {
    const TrackingAuthorizationStatus known = status();
    if (known != TrackingAuthorizationStatus::notDetermined) {
        MainQueue::shared().async([completion = std::move(completion), known] { completion(known); });
        return;
    }
    ask([completion = std::move(completion)](std::optional<bool> answer) {
        if (!answer) {
            completion(TrackingAuthorizationStatus::notDetermined);
        } else {
            completion(*answer ? TrackingAuthorizationStatus::authorized : TrackingAuthorizationStatus::denied);
        }
    });
}

void TrackingPermission::presentPrivacyOptions(std::function<void(std::optional<std::string> error)> completion) {
    if (status() == TrackingAuthorizationStatus::restricted) {
        MainQueue::shared().async([completion = std::move(completion)] {
            completion("Tracking is set by whoever administers this computer.");
        });
        return;
    }
    ask([completion = std::move(completion)](std::optional<bool> answer) {
        completion(answer ? std::nullopt : std::optional<std::string>("The privacy options could not be shown."));
    });
}

}  // namespace zanvio
