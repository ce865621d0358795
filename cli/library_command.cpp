#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "base/log.h"
#include "base/notification_center.h"
#include "cli/arguments.h"
#include "cli/commands.h"
#include "library/video_library.h"
#include "media/media_asset.h"

namespace zanvio::cli {
namespace {

// A path as one line of the list: control characters and backslashes written as escapes, so a
// name with a line break in it stays on its line.
std::string shownPath(const std::string& path) {
    std::string shown;
    for (const char c : path) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\\') {
            shown += "\\\\";
        } else if (c == '\n') {
            shown += "\\n";
        } else if (c == '\t') {
            shown += "\\t";
        } else if (byte < 0x20 || byte == 0x7F) {
            shown += formatString("\\x%02x", byte);
        } else {
            shown += c;
        }
    }
    return shown;
}

int listLibrary() {
    const VideoLibraryListing listing = loadVideoLibrary();
    for (const auto& video : listing.arrPhotosURLNames) {
        std::printf("%s  %.2f s\n", shownPath(video.string()).c_str(), MediaAsset(video).duration().seconds());
    }
    return 0;
}

// Only a movie the list shows, named as the list shows it, never a path somewhere else.
int deleteFromLibrary(const std::string& name) {
    const VideoLibraryListing listing = loadVideoLibrary();
    const auto listed = std::find_if(listing.arrPhotosURLNames.begin(), listing.arrPhotosURLNames.end(),
                                     [&](const std::filesystem::path& video) {
                                         return shownPath(video.filename().string()) == name;
                                     });
    if (name.empty() || listed == listing.arrPhotosURLNames.end()) {
        throw UsageError("no video named '" + name + "' in the library (see zanvio library list)");
    }
    if (!deleteVideoFile(*listed)) {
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
