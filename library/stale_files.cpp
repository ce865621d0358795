#include "library/stale_files.h"

#include <functional>
#include <string>

#include "base/hidden_temporary.h"
#include "base/log.h"
#include "base/os.h"
#include "library/video_library.h"

namespace zanvio {
namespace fs = std::filesystem;

namespace {

// Where earlier versions left the rendered voice of a making, beside the library.
constexpr const char* kEarlierProcessedVoiceName = "mixLoopProcessed.m4a";

// Files being written, a composed movie that was never given its name, and an old rendered voice.
bool isOurHiddenDocument(const std::string& name) {
    return isHiddenTemporaryName(name) || name == kUnclaimedMovieFileName || name == kEarlierProcessedVoiceName;
}

// The entry itself, never what a link points at.
bool isPlainFile(const fs::path& path) {
    std::error_code error;
    return fs::symlink_status(path, error).type() == fs::file_type::regular;
}

bool isStale(const fs::path& file, fs::file_time_type now) {
    std::error_code error;
    const auto modified = fs::last_write_time(file, error);
    return !error && now - modified > kStaleTemporaryAge;
}

void removeStaleFile(const fs::path& file) {
    std::error_code error;
    if (fs::remove(file, error)) {
        logLine("Removed the stale temporary file " + file.string());
    }
}

// A note names a hidden file written outside tmp/: the file goes once stale, and the note with it;
// a note whose file is gone is left over from a run that ended before removing it, and one that
// is not whole, or names what is not a plain file, goes once stale itself.
void followNote(const fs::path& note, fs::file_time_type now) {
    const auto file = hiddenTemporaryOfNote(note);
    std::error_code error;
    if (file && !fs::exists(fs::symlink_status(*file, error))) {
        fs::remove(note, error);
        return;
    }
    if (file && isPlainFile(*file)) {
        if (isStale(*file, now)) {
            removeStaleFile(*file);
            fs::remove(note, error);
        }
        return;
    }
    if (isStale(note, now)) {
        fs::remove(note, error);
    }
}

// Visits the plain files of the folder.
void sweep(const fs::path& folder, const std::function<void(const fs::path&)>& visit) {
    std::error_code error;
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
        if (isPlainFile(entry->path())) {
            visit(entry->path());
        }
    }
}

}  // namespace

void removeStaleTemporaryFiles(fs::file_time_type now) {
    const fs::path home = OperatingSystem::environment().home;
    if (home.empty()) {
        return;
    }
    sweep(home / "tmp", [now](const fs::path& file) {
        const std::string name = file.filename().string();
        if (isHiddenTemporaryNoteName(name)) {
            followNote(file, now);
        } else if (isHiddenTemporaryName(name) && isStale(file, now)) {
            removeStaleFile(file);
        }
    });
    sweep(home / "Documents", [now](const fs::path& file) {
        if (isOurHiddenDocument(file.filename().string()) && isStale(file, now)) {
            removeStaleFile(file);
        }
    });
}

}  // namespace zanvio
