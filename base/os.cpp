/*
 * Works out where the program keeps its files and what machine it runs on, and offers file helpers
 * beside that. Environment variables, the running executable and the user's folder settings feed
 * detect(), whose result is kept after first use; an override, when set, is returned instead.
 * Getters for folders below home ask environment() at each call and create the folder if needed.
 * Expected failures, such as a missing home, come back as an empty optional, an empty path or a
 * message.
 */
#include "base/os.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <system_error>
#include <fstream>
#include <iterator>
#include <mutex>
#include <thread>

#include "base/hidden_temporary.h"

namespace zanvio {
namespace fs = std::filesystem;

namespace {

std::mutex& environmentMutex() {
    static std::mutex mutex;
    return mutex;
}

std::optional<OsEnvironment>& overridden() {
    static std::optional<OsEnvironment> environment;
    return environment;
}

// Detected once, on first use, so a variable changed later is not noticed. environment() calls
// this with its mutex held, so detect() and its helpers must not call environment().
const OsEnvironment& detected() {
    static const OsEnvironment environment = OperatingSystem::detect();
    return environment;
}

std::string variable(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

// An empty variable counts as unset. ZANVIO_HOME is used as it is, the others get a subfolder:
// XDG_DATA_HOME=/d gives /d/zanvio, HOME=/home/u gives /home/u/.local/share/zanvio. With none of
// them the path is empty, and homeFolder then returns nothing.
fs::path defaultHome() {
    if (auto home = variable("ZANVIO_HOME"); !home.empty()) {
        return home;
    }
    if (auto data = variable("XDG_DATA_HOME"); !data.empty()) {
        return fs::path(data) / "zanvio";
    }
    if (auto home = variable("HOME"); !home.empty()) {
        return fs::path(home) / ".local" / "share" / "zanvio";
    }
    return {};
}

fs::path defaultResources() {
    if (auto resources = variable("ZANVIO_RESOURCES"); !resources.empty()) {
        return resources;
    }
    std::error_code error;
    const fs::path executable = fs::read_symlink("/proc/self/exe", error);
    // If the link cannot be read, an empty path makes bundleBeside choose the checkout's bundle.
    return OperatingSystem::bundleBeside(error ? fs::path() : executable, ZANVIO_SOURCE_RESOURCES);
}

fs::path defaultVideos() {
    if (auto videos = variable("ZANVIO_VIDEOS_DIR"); !videos.empty()) {
        return videos;
    }
    const fs::path home = variable("HOME");
    if (home.empty()) {
        return {};
    }
    const std::string configHome = variable("XDG_CONFIG_HOME");
    const fs::path userDirs = (configHome.empty() ? home / ".config" : fs::path(configHome)) / "user-dirs.dirs";
    std::ifstream file(userDirs, std::ios::binary);
    if (file) {
        std::string text;
        // Reads at most 64 KiB, whatever the file's size; gcount then cuts the text to what was
        // really there.
        text.resize(64 * 1024);
        file.read(text.data(), static_cast<std::streamsize>(text.size()));
        text.resize(static_cast<size_t>(file.gcount()));
        if (fs::path folder = OperatingSystem::userDirsVideosFolder(text, home); !folder.empty()) {
            return folder;
        }
    }
    return home / "Videos";
}

// One shell-style value: a double-quoted text with backslash escapes, or a bare word.
std::string shellValue(std::string_view text) {
    std::string value;
    if (!text.empty() && text.front() == '"') {
        // A backslash makes the next character literal, so "a\"b" gives a"b and the escaped quote
        // does not end the value.
        for (size_t i = 1; i < text.size(); ++i) {
            if (text[i] == '"') {
                return value;
            }
            if (text[i] == '\\' && i + 1 < text.size()) {
                ++i;
            }
            value += text[i];
        }
        return {};  // unterminated
    }
    const size_t end = text.find_first_of(" \t\r");
    return std::string(text.substr(0, end));
}

// Makes a folder private to the user unless it exists; an existing folder (or a link to one) is
// left as the user set it.
bool ensurePrivateFolder(const fs::path& folder) {
    // Creates first and looks afterwards, so a folder made by another process in between still
    // counts. errno is tested before is_directory can change it.
    if (::mkdir(folder.c_str(), 0700) == 0) {
        return true;
    }
    std::error_code error;
    return errno == EEXIST && fs::is_directory(folder, error);
}

std::optional<fs::path> homeFolder(const char* name) {
    const fs::path home = OperatingSystem::environment().home;
    if (home.empty() || !OperatingSystem::createPrivateFolders(home / name)) {
        return std::nullopt;
    }
    return home / name;
}

std::string errorText(int number) {
    return std::error_code(number, std::generic_category()).message();
}

}  // namespace

OsEnvironment OperatingSystem::detect() {
    OsEnvironment environment;
    environment.home = defaultHome();
    environment.resources = defaultResources();
    environment.videos = defaultVideos();
    utsname name{};
    if (uname(&name) == 0) {
        environment.machineIdentifier = name.machine;
    }
    const long cores = sysconf(_SC_NPROCESSORS_CONF);
    // sysconf gives -1 when it cannot tell; the count is then 1.
    environment.coreCount = cores > 0 ? static_cast<int>(cores) : 1;
    return environment;
}

fs::path OperatingSystem::bundleBeside(const fs::path& executable, const fs::path& checkoutBundle) {
    // Installed programs sit in PREFIX/bin with their bundle in PREFIX/share/zanvio; programs in a
    // build tree use the checkout's.
    if (!executable.empty()) {
        // For example, /usr/bin/tool gives /usr/share/zanvio.
        const fs::path installed = executable.parent_path().parent_path() / "share" / "zanvio";
        std::error_code error;
        if (fs::is_directory(installed, error)) {
            return installed;
        }
    }
    return checkoutBundle;
}

// Returns a copy, so the caller's values stay good when another thread changes the override.
OsEnvironment OperatingSystem::environment() {
    std::lock_guard lock(environmentMutex());
    if (overridden()) {
        return *overridden();
    }
    return detected();
}

void OperatingSystem::override(std::optional<OsEnvironment> environment) {
    std::lock_guard lock(environmentMutex());
    overridden() = std::move(environment);
}

std::optional<fs::path> OperatingSystem::videosDirectory() {
    fs::path videos = environment().videos;
    if (videos.empty()) {
        return std::nullopt;
    }
    return videos;
}

fs::path OperatingSystem::userDirsVideosFolder(std::string_view userDirs, const fs::path& home) {
    constexpr std::string_view key = "XDG_VIDEOS_DIR=";
    std::string found;
    while (!userDirs.empty()) {
        const size_t end = userDirs.find('\n');
        std::string_view line = userDirs.substr(0, end);
        userDirs = end == std::string_view::npos ? std::string_view() : userDirs.substr(end + 1);
        const size_t start = line.find_first_not_of(" \t");
        if (start == std::string_view::npos) {
            continue;
        }
        line.remove_prefix(start);
        if (line.starts_with(key)) {
            found = shellValue(line.substr(key.size()));  // the last assignment wins, as in a shell
        }
    }
    fs::path folder;
    if (found == "$HOME" || found.starts_with("$HOME/")) {
        if (home.empty()) {
            return {};
        }
        // Skips the six characters of "$HOME/", so "$HOME/Films" gives Films below home. A bare
        // "$HOME" has only five; the minimum keeps substr in range and the result is home itself,
        // turned down below.
        folder = home / found.substr(std::min<size_t>(found.size(), 6));
    } else {
        folder = found;
    }
    // Relative and empty values are turned down, and so is home itself, which in user-dirs.dirs
    // means the folder is switched off. A trailing slash survives normalising, so home is compared
    // both with and without one.
    if (!folder.is_absolute() || folder.lexically_normal() == home.lexically_normal() ||
        folder.lexically_normal() == (home / "").lexically_normal()) {
        return {};
    }
    return folder;
}

std::optional<fs::path> OperatingSystem::documentsDirectory() {
    return homeFolder("Documents");
}

std::optional<fs::path> OperatingSystem::preferencesDirectory() {
    return homeFolder("Preferences");
}

std::optional<fs::path> OperatingSystem::temporaryDirectory() {
    return homeFolder("tmp");
}

std::optional<fs::path> OperatingSystem::logsDirectory() {
    return homeFolder("Logs");
}

std::optional<fs::path> OperatingSystem::runtimeDirectory() {
    // Only a folder of the user's own that nobody else may enter: anyone able to write into it
    // could stand in for us there.
    if (const fs::path runtime = variable("XDG_RUNTIME_DIR"); runtime.is_absolute()) {
        struct stat status {};
        // lstat looks at the path itself, so a link is turned down even if its target would pass.
        // The mask picks out group and other permissions: 0700 leaves 0, while 0750 leaves 050 and
        // leads to the temporary folder.
        if (::lstat(runtime.c_str(), &status) == 0 && S_ISDIR(status.st_mode) && status.st_uid == ::geteuid() &&
            (status.st_mode & 077) == 0) {
            return runtime;
        }
    }
    return temporaryDirectory();
}

bool OperatingSystem::createPrivateFolders(const fs::path& folder) {
    std::error_code error;
    if (folder.empty() || fs::is_directory(folder, error)) {
        return !folder.empty();
    }
    fs::path reached;
    // Builds the path up part by part: /home/u/a tries /, /home, /home/u and then /home/u/a,
    // accepting folders already there. A trailing slash yields an empty last part, which is
    // skipped. On failure the folders made so far remain.
    for (const fs::path& part : folder) {
        reached /= part;
        if (!part.empty() && !ensurePrivateFolder(reached)) {
            return false;
        }
    }
    return true;
}

std::optional<std::string> OperatingSystem::folderWriteProblem(const fs::path& folder) {
    // A nonzero folderWriteError is taken as the error number, and the disk is not touched.
    int failure = environment().folderWriteError;
    if (failure == 0) {
        // A hidden file like any other of ours, so that a run killed right here leaves nothing for good.
        std::error_code error;
        const HiddenTemporary probe = HiddenTemporary::reserve(folder / "write-check", error);
        // A byte is really written below, since a full disk can let a file be opened and still
        // refuse data.
        const int descriptor = error ? -1 : ::open(probe.path().c_str(), O_WRONLY | O_CLOEXEC);
        if (error) {
            failure = error.value();
        } else if (descriptor < 0 || ::write(descriptor, "z", 1) != 1) {
            failure = errno;
        }
        if (descriptor >= 0) {
            ::close(descriptor);
        }
    }
    if (failure == 0) {
        return std::nullopt;
    }
    return "cannot write " + folder.string() + ": " + errorText(failure);
}

std::optional<std::string> OperatingSystem::readRegularFile(const fs::path& path, size_t maxBytes, std::string* whyNot) {
    // whyNot may be null, and is left alone on success.
    const auto refuse = [&](const std::string& reason) -> std::optional<std::string> {
        if (whyNot) {
            *whyNot = reason;
        }
        return std::nullopt;
    };
    // Non-blocking, so that opening a named pipe returns at once instead of waiting for a writer.
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (descriptor < 0) {
        return refuse(errorText(errno));
    }
    struct stat status {};
    std::string bytes;
    std::string problem;
    // The checks use the open descriptor, not the path, so they apply to the very file that is
    // read even if the name is replaced meanwhile.
    if (::fstat(descriptor, &status) != 0) {
        problem = errorText(errno);
    } else if (!S_ISREG(status.st_mode)) {
        problem = "not a regular file";
    } else if (static_cast<uint64_t>(status.st_size) > maxBytes) {
        problem = "larger than " + std::to_string(maxBytes) + " bytes";
    } else {
        // A file of exactly maxBytes is accepted. The buffer is fixed at the size just seen, so
        // bytes added later are not read and the limit holds.
        bytes.resize(static_cast<size_t>(status.st_size));
        size_t filled = 0;
        // read may return less than asked for, so the loop goes on until the buffer is full, the
        // file ends (0) or an error comes. A call interrupted by a signal is repeated.
        while (filled < bytes.size()) {
            const ssize_t count = ::read(descriptor, bytes.data() + filled, bytes.size() - filled);
            if (count < 0 && errno == EINTR) {
                continue;
            }
            if (count < 0) {
                problem = errorText(errno);
            }
            if (count <= 0) {
                break;
            }
            filled += static_cast<size_t>(count);
        }
        bytes.resize(filled);  // a file that shrank meanwhile is read as it now is
    }
    ::close(descriptor);
    // Reported after the close, so a refused file's descriptor is released too; bytes read before
    // an error are dropped.
    if (!problem.empty()) {
        return refuse(problem);
    }
    return bytes;
}

ScopedOsEnvironment::ScopedOsEnvironment(OsEnvironment environment) {
    OperatingSystem::override(std::move(environment));
}

ScopedOsEnvironment::~ScopedOsEnvironment() {
    // Returns to the detected values; an override set before this scope is not brought back.
    OperatingSystem::override(std::nullopt);
}

}  // namespace zanvio
