#pragma once

#include <functional>
#include <mutex>
#include <optional>
#include <string>

namespace zanvio {

enum class TrackingAuthorizationStatus { notDetermined, restricted, denied, authorized };

// Whether the user lets the app's usage events be tied to them. Asked in the app, once, through
// the prompt the screens install, and remembered beside the other answers (permissions.plist).
class TrackingPermission {
public:
    using Prompt = std::function<void(std::function<void(bool allowed)>)>;

    static TrackingPermission& shared();

    void setPrompt(Prompt prompt);
    TrackingAuthorizationStatus status() const;

    // Answers from the remembered status, or asks and remembers. Without a prompt, or when the
    // question is dropped unanswered, the answer is notDetermined and nothing is stored. The
    // completion runs on the main queue.
    void requestTrackingAuthorization(std::function<void(TrackingAuthorizationStatus)> completion);

    // The privacy options: asks again whatever was answered before. The completion gets an error
    // text when the question cannot be shown.
    void presentPrivacyOptions(std::function<void(std::optional<std::string> error)> completion);

private:
    void ask(std::function<void(std::optional<bool> answer)> completion);

    mutable std::mutex mutex_;
    Prompt prompt_;
};

}  // namespace zanvio
