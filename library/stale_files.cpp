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

// Files being written, and a composed movie that was never given its name.
bool isOurHiddenDocument(const std::string& name) {
    return isHiddenTemporaryName(name) || name == kUnclaimedMovieFileName;
}

bool isOurHiddenTemporary(const std::string& name) {
    return isHiddenTemporaryName(name);
}

void removeStale(const fs::path& folder, const std::function<bool(const std::string&)>& ours,
                 fs::file_time_type now) {
    std::error_code error;
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
        std::error_code ignored;
        // The entry itself, never what a link points at.
        if (!entry->is_regular_file(ignored) || entry->is_symlink(ignored) ||
            !ours(entry->path().filename().string())) {
            continue;
        }
        const auto modified = entry->last_write_time(ignored);
        if (!ignored && now - modified > kStaleTemporaryAge && fs::remove(entry->path(), ignored)) {
            logLine("Removed the stale temporary file " + entry->path().string());
        }
    }
}

}  // namespace

void removeStaleTemporaryFiles(fs::file_time_type now) {
    const fs::path home = OperatingSystem::environment().home;
    if (home.empty()) {
        return;
    }
    removeStale(home / "tmp", isOurHiddenTemporary, now);
    removeStale(home / "Documents", isOurHiddenDocument, now);
}

}  // namespace zanvio
