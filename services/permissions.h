#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>

#include "services/consent_reply.h"

namespace zanvio {

// What the app asks the user's leave for.
enum class Permission { camera, microphone, videosFolder, tracking };

// An answer as the app keeps it. restricted is set by whoever administers the machine, never by
// an answer in the app; limited (some of the videos folder) is kept for the videos folder alone.
enum class PermissionStatus { notDetermined, restricted, denied, authorized, limited };

// The app's own access questions, for every permission alike. The desktop has no permission
// service, so the app asks the user itself (through the prompts the screens install) and keeps
// the answers in the permission store, so that each question is asked once.
class Permissions {
public:
    // Shows the question and calls the reply with the user's answer (at most once; see consent_reply.h).
    using Prompt = std::function<void(std::function<void(bool granted)> reply)>;
    using Completion = std::function<void(PermissionStatus)>;

    static Permissions& shared();

    // The question for one permission; an empty prompt leaves it unasked.
    void setPrompt(Permission permission, Prompt prompt);

    // The remembered answer; notDetermined when none is stored, the file is unreadable or the
    // stored value is not one the permission can take.
    PermissionStatus status(Permission permission) const;

    // Answers from the remembered status, or asks through the prompt (on the main queue) and
    // remembers the answer. Without a prompt, or when the question goes away unanswered, the
    // answer is notDetermined and nothing is stored. A request made while the same question is
    // open waits for its answer instead of asking again. The completion always runs on the main
    // queue, never within the call.
    void request(Permission permission, Completion completion);

    // As request, but asks whatever was answered before; a restricted permission is not asked.
    void askAgain(Permission permission, Completion completion);

private:
    void ask(Permission permission, Completion completion);

    mutable std::mutex mutex_;
    std::map<Permission, Prompt> prompts_;
    std::shared_ptr<WaitingAnswers<Permission, PermissionStatus>> waiting_ =
        std::make_shared<WaitingAnswers<Permission, PermissionStatus>>();
};

}  // namespace zanvio
