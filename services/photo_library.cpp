/*
 * Copies finished videos into the album folder on a worker thread and reports each result through
 * the main queue. saveVideo checks access and the folder first, and a refusal goes through the
 * same finishSave as a finished copy. The mutex guards the list of threads.
 */
#include "services/photo_library.h"

#include "base/atomic_file.h"
#include "base/main_queue.h"
#include "base/os.h"
#include "services/permissions.h"

#include <cctype>
#include <thread>
#include <utility>

namespace zanvio {
namespace {

void finishSave(PhotoLibrary::SaveCompletion completion, std::string error, std::filesystem::path saved = {}) {
    if (completion) {
        MainQueue::shared().async(
            [completion = std::move(completion), error = std::move(error), saved = std::move(saved)]() mutable {
                // An empty error text is what marks success, so it has to be tested before the
                // text is moved into the callback.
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

std::optional<std::filesystem::path> PhotoLibrary::albumDirectory() {
    const std::optional<std::filesystem::path> videos = OperatingSystem::videosDirectory();
    if (!videos) {
        return std::nullopt;
    }
    return *videos / "Zanvio";
}

void PhotoLibrary::saveVideo(const std::filesystem::path& file, SaveCompletion completion, const std::filesystem::path& name) {
    const PermissionStatus access = Permissions::shared().status(Permission::videosFolder);
    // Only the stored status is read; the user is not asked here, so permission must have been
    // requested beforehand.
    if (access != PermissionStatus::authorized && access != PermissionStatus::limited) {
        finishSave(std::move(completion), "Zanvio is not allowed to save videos.");
        return;
    }
    const std::optional<std::filesystem::path> album = albumDirectory();
    if (!album) {
        finishSave(std::move(completion), "There is no videos folder to save into.");
        return;
    }
    std::lock_guard lock(mutex_);
    // Waits for the previous copy, which blocks the caller until it is done. The threads must be
    // joined before clear, as destroying a joinable std::thread ends the program.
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
            // Guards error[0] below. A reason such as "disk full" becomes "Disk full."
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
    // No lock is taken: no saveVideo call may still be running when the object is destroyed.
    for (auto& copy : copies_) {
        copy.join();
    }
}

}  // namespace zanvio
