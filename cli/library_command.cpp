#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>

#include "base/notification_center.h"
#include "base/shown_text.h"
#include "cli/arguments.h"
#include "cli/commands.h"
#include "library/video_library.h"

namespace zanvio::cli {
namespace {

// Names and lengths from the movies' headers: no picture is decoded for a list on a terminal.
int listLibrary() {
    for (const std::filesystem::path& file : libraryFiles()) {
        if (const auto movie = readLibraryMovie(file)) {
            std::printf("%s  %.2f s\n", shownText(movie->file.string()).c_str(), movie->seconds);
        }
    }
    return 0;
}

// Only a movie the list shows, named as the list shows it (its name alone, or its whole path as
// printed), never a path somewhere else.
int deleteFromLibrary(const std::string& name) {
    const std::vector<std::filesystem::path> files = libraryFiles();
    const auto listed = std::find_if(files.begin(), files.end(), [&](const std::filesystem::path& file) {
        return shownText(file.filename().string()) == name || shownText(file.string()) == name;
    });
    if (name.empty() || listed == files.end() || !readLibraryMovie(*listed)) {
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
