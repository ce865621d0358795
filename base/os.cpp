#include "base/os.h"

#include <sys/stat.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <mutex>
#include <thread>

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

const OsEnvironment& detected() {
    static const OsEnvironment environment = OperatingSystem::detect();
    return environment;
}

std::string variable(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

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
    if (!error) {
        for (const fs::path& candidate : {executable.parent_path() / "resources",
                                          executable.parent_path().parent_path() / "share" / "zanvio" / "resources"}) {
            if (fs::is_directory(candidate, error)) {
                return candidate;
            }
        }
    }
    return ZANVIO_SOURCE_RESOURCES;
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

std::optional<fs::path> homeFolder(const char* name, fs::perms permissions) {
    const fs::path home = OperatingSystem::environment().home;
    if (home.empty()) {
        return std::nullopt;
    }
    const fs::path folder = home / name;
    std::error_code error;
    fs::create_directories(folder, error);
    if (error || !fs::is_directory(folder, error)) {
        return std::nullopt;
    }
    fs::permissions(folder, permissions, fs::perm_options::replace, error);
    return folder;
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
    environment.coreCount = cores > 0 ? static_cast<int>(cores) : 1;
    return environment;
}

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
        folder = home / found.substr(std::min<size_t>(found.size(), 6));
    } else {
        folder = found;
    }
    if (!folder.is_absolute() || folder.lexically_normal() == home.lexically_normal() ||
        folder.lexically_normal() == (home / "").lexically_normal()) {
        return {};
    }
    return folder;
}

std::optional<fs::path> OperatingSystem::documentsDirectory() {
    return homeFolder("Documents", fs::perms::owner_all | fs::perms::group_read |
                                                              fs::perms::group_exec | fs::perms::others_read |
                                                              fs::perms::others_exec);
}

std::optional<fs::path> OperatingSystem::preferencesDirectory() {
    return homeFolder("Preferences", fs::perms::owner_all);
}

std::optional<fs::path> OperatingSystem::temporaryDirectory() {
    return homeFolder("tmp", fs::perms::owner_all);
}

std::optional<fs::path> OperatingSystem::logsDirectory() {
    return homeFolder("Logs", fs::perms::owner_all);
}

ScopedOsEnvironment::ScopedOsEnvironment(OsEnvironment environment) {
    OperatingSystem::override(std::move(environment));
}

ScopedOsEnvironment::~ScopedOsEnvironment() {
    OperatingSystem::override(std::nullopt);
}

}  // namespace zanvio
