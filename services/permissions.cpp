/*
 * Answers permission requests from the store, or by asking the user once for everyone who waits.
 * request and askAgain differ only in which stored statuses stop them; both then go through ask,
 * which queues the completion and shows the prompt for the first request. The reply stores the
 * answer, then completes all waiting requests. Completions are posted to the main queue.
 */
#include "services/permissions.h"

#include <optional>
#include <string>
#include <utility>

#include "base/main_queue.h"
#include "services/permission_store.h"

namespace zanvio {
namespace {

// The keys the answers are stored under.
const char* keyOf(Permission permission) {
    // These texts are keys in the saved file, so changing one would lose the answers stored under
    // it. The videos folder's key differs from its enumerator.
    switch (permission) {
        case Permission::camera: return "camera";
        case Permission::microphone: return "microphone";
        case Permission::videosFolder: return "photoLibrary";
        case Permission::tracking: return "tracking";
    }
    return "";
}

struct StoredValue {
    const char* text;
    PermissionStatus status;
};

constexpr StoredValue kStoredValues[] = {
    {"authorized", PermissionStatus::authorized},
    {"denied", PermissionStatus::denied},
    {"restricted", PermissionStatus::restricted},
    {"limited", PermissionStatus::limited},
};

PermissionStatus parse(Permission permission, const std::optional<std::string>& stored) {
    for (const StoredValue& value : kStoredValues) {
        if (stored == value.text) {
            // "limited" is accepted for the videos folder only: stored for the camera it reads as
            // notDetermined, so the camera is asked about again.
            const bool fits = value.status != PermissionStatus::limited || permission == Permission::videosFolder;
            return fits ? value.status : PermissionStatus::notDetermined;
        }
    }
    return PermissionStatus::notDetermined;
}

void completeOnMain(Permissions::Completion completion, PermissionStatus status) {
    if (completion) {
        MainQueue::shared().async([completion = std::move(completion), status] { completion(status); });
    }
}

}  // namespace

Permissions& Permissions::shared() {
    static Permissions permissions;
    return permissions;
}

void Permissions::setPrompt(Permission permission, Prompt prompt) {
    std::lock_guard lock(mutex_);
    prompts_[permission] = std::move(prompt);
}

PermissionStatus Permissions::status(Permission permission) const {
    return parse(permission, PermissionStore::answer(keyOf(permission)));
}

void Permissions::request(Permission permission, Completion completion) {
    const PermissionStatus known = status(permission);
    if (known != PermissionStatus::notDetermined) {
        completeOnMain(std::move(completion), known);
        return;
    }
    ask(permission, std::move(completion));
}

void Permissions::askAgain(Permission permission, Completion completion) {
    if (status(permission) == PermissionStatus::restricted) {
        completeOnMain(std::move(completion), PermissionStatus::restricted);
        return;
    }
    ask(permission, std::move(completion));
}

void Permissions::ask(Permission permission, Completion completion) {
    Prompt prompt;
    {
        std::lock_guard lock(mutex_);
        const auto found = prompts_.find(permission);
        if (found != prompts_.end()) {
            // The prompt is copied out so that the mutex is not held while it is queued and run; a
            // prompt may then call setPrompt itself.
            prompt = found->second;
        }
    }
    // Checked before the request joins the waiting ones, because without a prompt no reply would
    // ever come to release it.
    if (!prompt) {
        completeOnMain(std::move(completion), PermissionStatus::notDetermined);
        return;
    }
    if (!waiting_->add(permission, std::move(completion))) {
        return;
    }
    // Captures the shared waiting list, not this, since the reply may outlive the object. take
    // empties the list, so the next request counts as first and asks again.
    const auto answerAll = [waiting = waiting_, permission](PermissionStatus status) {
        for (auto& answered : waiting->take(permission)) {
            completeOnMain(std::move(answered), status);
        }
    };
    auto reply = consentReply(
        [answerAll, permission](bool granted) {
            // Stored before the waiting requests are completed, so that a completion which reads
            // the status finds the new answer if the write succeeded.
            PermissionStore::remember(keyOf(permission), granted ? "authorized" : "denied");
            answerAll(granted ? PermissionStatus::authorized : PermissionStatus::denied);
        },
        [answerAll] { answerAll(PermissionStatus::notDetermined); });
    MainQueue::shared().async([prompt = std::move(prompt), reply = std::move(reply)] { prompt(reply); });
}

}  // namespace zanvio
