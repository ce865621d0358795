/*
 * Decides where the program finds its home and resource folders and describes the machine, with a
 * way to replace the whole answer for a while. environment() returns the override if there is one
 * and otherwise a set of values detected once. The folder getters ask environment() on each call,
 * so an override moves them at once, and they create the folder they return.
 */
#include "platform/os.h"

#include <sys/stat.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cstdlib>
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

// Detection runs on first use, so later changes to the environment variables go unnoticed. It
// happens while environment() holds the mutex, so detect() must not call environment() itself or
// it would deadlock.
const OsEnvironment& detected() {
    static const OsEnvironment environment = OperatingSystem::detect();
    return environment;
}

// An unset variable and an empty one look the same to callers, so both fall through to the next
// choice.
std::string variable(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

// ZANVIO_HOME is used as it stands, while the others get a subfolder: XDG_DATA_HOME=/data gives
// /data/zanvio. An empty path means there is no home, and homeFolder() then returns nothing.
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
        // For /opt/app/bin/run this tries /opt/app/bin/resources, then
        // /opt/app/share/zanvio/resources.
        for (const fs::path& candidate : {executable.parent_path() / "resources",
                                          executable.parent_path().parent_path() / "share" / "zanvio" / "resources"}) {
            if (fs::is_directory(candidate, error)) {
                return candidate;
            }
        }
    }
    return ZANVIO_SOURCE_RESOURCES;
}

std::optional<fs::path> homeFolder(const char* name, fs::perms permissions) {
    const fs::path home = OperatingSystem::environment().home;
    if (home.empty()) {
        return std::nullopt;
    }
    const fs::path folder = home / name;
    std::error_code error;
    fs::create_directories(folder, error);
    // The result of create_directories() is no guide here, since it is also false when the folder
    // already exists.
    if (error || !fs::is_directory(folder, error)) {
        return std::nullopt;
    }
    // Applied on each call and not just on creation, so that a folder which already existed with
    // other permissions is brought into line.
    fs::permissions(folder, permissions, fs::perm_options::replace, error);
    return folder;
}

}  // namespace

OsEnvironment OperatingSystem::detect() {
    OsEnvironment environment;
    environment.home = defaultHome();
    environment.resources = defaultResources();
    utsname name{};
    if (uname(&name) == 0) {
        environment.machineIdentifier = name.machine;
    }
    // sysconf() returns -1 on failure, so the count is never below 1.
    const long cores = sysconf(_SC_NPROCESSORS_CONF);
    environment.coreCount = cores > 0 ? static_cast<int>(cores) : 1;
    return environment;
}

// Returns a copy made under the lock, so a later override cannot change values a caller is still
// using.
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

ScopedOsEnvironment::ScopedOsEnvironment(OsEnvironment environment) {
    OperatingSystem::override(std::move(environment));
}

// Goes back to the detected values, not to an earlier override, so only one such scope should be
// alive at a time.
ScopedOsEnvironment::~ScopedOsEnvironment() {
    OperatingSystem::override(std::nullopt);
}

}  // namespace zanvio
