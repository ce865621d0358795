#include "services/photo_library.h"

#include "base/atomic_file.h"
#include "base/main_queue.h"
#include "base/os.h"
#include "services/consent_reply.h"
#include "services/permission_store.h"

#include <cctype>
#include <memory>
#include <thread>
#include <utility>

namespace zanvio {
namespace {

constexpr const char* kKey = "photoLibrary";

void completeOnMain(std::function<void(PhotoAuthorizationStatus)> completion, PhotoAuthorizationStatus status) {
    if (completion) {
        MainQueue::shared().async([completion = std::move(completion), status] { completion(status); });
    }
}

void finishSave(PhotoLibrary::SaveCompletion completion, std::string error, std::filesystem::path saved = {}) {
    if (completion) {
        MainQueue::shared().async(
            [completion = std::move(completion), error = std::move(error), saved = std::move(saved)]() mutable {
                const bool ok = error.empty();
                completion(ok, std::move(error), std::move(saved));
            });
    }
}

}  // namespace

PhotoLibrary& PhotoLibrary::shared() {
    static PhotoLibrary library;
    return library;
}

void PhotoLibrary::setPrompt(Prompt prompt) {
    std::lock_guard lock(mutex_);
    prompt_ = std::move(prompt);
}

PhotoAuthorizationStatus PhotoLibrary::authorizationStatus() const {
    const std::optional<std::string> stored = PermissionStore::answer(kKey);
    if (stored == "authorized") {
        return PhotoAuthorizationStatus::authorized;
    }
    if (stored == "denied") {
        return PhotoAuthorizationStatus::denied;
    }
    if (stored == "limited") {
        return PhotoAuthorizationStatus::limited;
    }
    return PhotoAuthorizationStatus::notDetermined;
}

void PhotoLibrary::requestAuthorization(std::function<void(PhotoAuthorizationStatus)> completion) {
    const PhotoAuthorizationStatus current = authorizationStatus();
    if (current != PhotoAuthorizationStatus::notDetermined) {
        completeOnMain(std::move(completion), current);
        return;
    }
    Prompt prompt;
    {
        std::lock_guard lock(mutex_);
        prompt = prompt_;
    }
    if (!prompt) {
        completeOnMain(std::move(completion), PhotoAuthorizationStatus::denied);
        return;
    }
    // One question for the videos folder at a time; later requests wait for its answer.
    if (!waiting_->add(true, std::move(completion))) {
        return;
    }
    const auto answerAll = [waiting = waiting_](PhotoAuthorizationStatus status) {
        for (auto& answered : waiting->take(true)) {
            completeOnMain(std::move(answered), status);
        }
    };
    auto reply = consentReply(
        [answerAll](bool granted) {
            PermissionStore::remember(kKey, granted ? "authorized" : "denied");
            answerAll(granted ? PhotoAuthorizationStatus::authorized : PhotoAuthorizationStatus::denied);
        },
        [answerAll] { answerAll(PhotoAuthorizationStatus::denied); });
    MainQueue::shared().async([prompt = std::move(prompt), reply = std::move(reply)] { prompt(reply); });
}

std::optional<std::filesystem::path> PhotoLibrary::albumDirectory() {
    const std::optional<std::filesystem::path> videos = OperatingSystem::videosDirectory();
    if (!videos) {
        return std::nullopt;
    }
    return *videos / "Zanvio";
}

void PhotoLibrary::saveVideo(const std::filesystem::path& file, SaveCompletion completion, const std::filesystem::path& name) {
    const PhotoAuthorizationStatus access = authorizationStatus();
    if (access != PhotoAuthorizationStatus::authorized && access != PhotoAuthorizationStatus::limited) {
        finishSave(std::move(completion), "Zanvio is not allowed to save videos.");
        return;
    }
    const std::optional<std::filesystem::path> album = albumDirectory();
    if (!album) {
        finishSave(std::move(completion), "There is no videos folder to save into.");
        return;
    }
    std::lock_guard lock(mutex_);
    for (auto& copy : copies_) {
        copy.join();
    }
    copies_.clear();
    copies_.emplace_back([file, name, album = *album, completion = std::move(completion)]() mutable {
        std::string error;
        std::filesystem::path saved;
        try {
            saved = copyFileUnderFreshName(file, album, name);
        } catch (const FileWriteError& failure) {
            // The reason reads as a sentence in the alert.
            error = failure.what();
            if (error.empty()) {
                error = "the video could not be saved";
            }
            error[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(error[0])));
            error += ".";
        } catch (const std::exception& failure) {
            error = std::string("The video could not be saved: ") + failure.what();
        }
        finishSave(std::move(completion), std::move(error), std::move(saved));
    });
}

PhotoLibrary::~PhotoLibrary() {
    for (auto& copy : copies_) {
        copy.join();
    }
}

}  // namespace zanvio
