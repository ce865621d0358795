#pragma once

#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace zanvio {

// The user's video collection: finished movies are copied into a "Zanvio" folder inside the user's
// videos folder, once the user has let the app use it (Permission::videosFolder).
class PhotoLibrary {
public:
    // The saved copy's place, when it was saved.
    using SaveCompletion = std::function<void(bool ok, std::string error, std::filesystem::path saved)>;

    static PhotoLibrary& shared();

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
    std::mutex mutex_;
    // Copies run on their own threads; one finished before the next starts, all at the end.
    std::vector<std::thread> copies_;
};

}  // namespace zanvio
