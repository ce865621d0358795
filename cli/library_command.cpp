#include <cstdio>
#include <filesystem>

#include "base/notification_center.h"
#include "base/os.h"
#include "cli/arguments.h"
#include "cli/commands.h"
#include "library/video_library.h"
#include "media/media_asset.h"

namespace zanvio::cli {
namespace {

int listLibrary() {
    const VideoLibraryListing listing = loadVideoLibrary();
    for (const auto& video : listing.arrPhotosURLNames) {
        std::printf("%s  %.2f s\n", video.c_str(), MediaAsset(video).duration().seconds());
    }
    return 0;
}

int deleteFromLibrary(const std::string& name) {
    const auto documents = OperatingSystem::documentsDirectory();
    const std::filesystem::path video(name);
    // Only a name in the library, never a path somewhere else.
    if (!documents || video.filename() != video || name.empty() || name.front() == '.' ||
        !std::filesystem::is_regular_file(*documents / video)) {
        throw UsageError("no video named '" + name + "' in the library (see zanvio library list)");
    }
    if (!deleteVideoFile(*documents / video)) {
        throw std::runtime_error("'" + name + "' could not be deleted");
    }
    NotificationCenter::defaultCenter().post(kHomePageDataUpdated, {{kNotificationSourceKey, "zanvio"}});
    return 0;
}

}  // namespace

int runLibrary(const std::vector<std::string>& words) {
    if (words.empty()) {
        throw UsageError("say list or delete NAME");
    }
    const std::vector<std::string> rest(words.begin() + 1, words.end());
    if (words.front() == "list") {
        const Arguments arguments(rest, {}, {});
        return listLibrary();
    }
    if (words.front() == "delete") {
        if (rest.size() != 1) {
            throw UsageError("delete takes one video name");
        }
        return deleteFromLibrary(rest.front());
    }
    throw UsageError("unknown library command '" + words.front() + "' (list or delete NAME)");
}

}  // namespace zanvio::cli
