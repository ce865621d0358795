/*
 * Answers what screen and machine the process runs on. The screen helpers all go through
 * DeviceProfile::current(), which prefers an override and otherwise uses a profile parsed once
 * from the environment, so they follow an override at once. The application version and the model
 * name are worked out on first use and kept, while the system version asks uname each time.
 */
#include "shell/device.h"

#include <sys/utsname.h>

#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "base/os.h"
#include "base/property_list.h"
#include "shell/device_models.h"

namespace zanvio {

namespace {

std::optional<DeviceProfile>& overridden() {
    static std::optional<DeviceProfile> profile;
    return profile;
}

}  // namespace

DeviceProfile DeviceProfile::fromEnvironment() {
    DeviceProfile profile;
    const char* text = std::getenv("ZANVIO_SCREEN");
    if (!text) {
        return profile;
    }
    if (std::string_view(text) == "pad") {
        profile.screenWidth = 820.0;
        profile.screenHeight = 1180.0;
        profile.scale = 2.0;
        profile.pad = true;
        return profile;
    }
    double width = 0.0;
    double height = 0.0;
    // Both numbers must parse and lie in range, or neither is used: "375x667" gives that size at
    // scale 3, while "100x667" leaves 390 by 844.
    if (std::sscanf(text, "%lfx%lf", &width, &height) == 2 && width >= 200.0 && height >= 300.0 && width <= 4000.0 &&
        height <= 4000.0) {
        profile.screenWidth = width;
        profile.screenHeight = height;
    }
    return profile;
}

const DeviceProfile& DeviceProfile::current() {
    // Checked on each call, ahead of the fixed profile. The reference points into the override
    // itself, so callers must not keep it across a call to override().
    if (overridden()) {
        return *overridden();
    }
    static const DeviceProfile fixed = fromEnvironment();
    return fixed;
}

void DeviceProfile::override(std::optional<DeviceProfile> profile) {
    overridden() = std::move(profile);
}

double screenHeight() { return DeviceProfile::current().screenHeight; }
double screenScale() { return DeviceProfile::current().scale; }
bool isPad() { return DeviceProfile::current().pad; }
bool isPhone() { return !isPad(); }
bool isHeight568() { return screenHeight() == 568.0; }
bool isHeight667() { return screenHeight() == 667.0; }
bool isHeight736() { return screenHeight() == 736.0; }
// The phone test comes first because a tablet-sized screen, 1180 points high, would also pass the
// height test.
bool hasNotch() { return isPhone() && screenHeight() >= 812.0; }

std::optional<std::string> appVersion() {
    static const std::optional<std::string> version = [] {
        const auto info = PropertyList::fromFile(OperatingSystem::resourcesDirectory() / "Info.plist");
        return info ? info->root()["CFBundleShortVersionString"].string() : std::nullopt;
    }();
    return version;
}

std::string systemVersion() {
    utsname name{};
    return ::uname(&name) == 0 ? std::string(name.release) : std::string();
}

std::string deviceModelName() {
    static const std::string name = [] {
        const char* simulated = std::getenv("SIMULATOR_MODEL_IDENTIFIER");
        return modelNameForIdentifier(OperatingSystem::machineIdentifier(), simulated ? simulated : "");
    }();
    return name;
}

}  // namespace zanvio
