#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "services/consent_reply.h"

namespace zanvio {

enum class PhotoAuthorizationStatus { notDetermined, denied, authorized, limited };

// The user's video collection: finished movies are copied into a "Zanvio" folder inside the user's
// videos folder, once the user has agreed in an in-app question that is remembered.
class PhotoLibrary {
public:
    // Shows the question and calls the reply with the user's answer (at most once; see consent_reply.h).
    using Prompt = std::function<void(std::function<void(bool granted)>)>;
    // The saved copy's place, when it was saved.
    using SaveCompletion = std::function<void(bool ok, std::string error, std::filesystem::path saved)>;

    static PhotoLibrary& shared();

    void setPrompt(Prompt prompt);

    // The remembered answer; notDetermined when none is stored or the file is unreadable.
    PhotoAuthorizationStatus authorizationStatus() const;

    // Answers from the remembered status, or asks through the prompt (on the main queue) and
    // remembers the answer. Without a prompt the answer is denied and nothing is stored. The
    // completion always runs on the main queue.
    void requestAuthorization(std::function<void(PhotoAuthorizationStatus)> completion);

    // Copies file into the album on a worker thread under a name no other video there has, then
    // calls back on the main queue with ok, or with a readable reason (missing file, no access,
    // folder that cannot be written).
    // The saved video is named like the file, or like name when one is given.
    void saveVideo(const std::filesystem::path& file, SaveCompletion completion, const std::filesystem::path& name = {});

    // The folder saved videos go to; nothing when the user has no videos folder.
    static std::optional<std::filesystem::path> albumDirectory();

    PhotoLibrary() = default;
    // Waits for saves still copying.
    ~PhotoLibrary();
    PhotoLibrary(const PhotoLibrary&) = delete;
    PhotoLibrary& operator=(const PhotoLibrary&) = delete;

private:
    mutable std::mutex mutex_;
    Prompt prompt_;
    std::shared_ptr<WaitingAnswers<bool, PhotoAuthorizationStatus>> waiting_ =
        std::make_shared<WaitingAnswers<bool, PhotoAuthorizationStatus>>();
    // Copies run on their own threads; one finished before the next starts, all at the end.
    std::vector<std::thread> copies_;
};

}  // namespace zanvio
