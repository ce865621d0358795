#pragma once

#include <optional>
#include <string>

namespace zanvio {

// The screen the application draws for. The window is a phone-sized portrait window; another
// size can be asked for with ZANVIO_SCREEN ("375x667", or "pad" for a tablet-sized one).
struct DeviceProfile {
    double screenWidth = 390.0;
    double screenHeight = 844.0;
    double scale = 3.0;
    bool pad = false;

    // The profile ZANVIO_SCREEN asks for, the default phone when unset or unreadable.
    static DeviceProfile fromEnvironment();
    // The profile of this process, fixed at first use (a later change is not seen).
    static const DeviceProfile& current();
    // Replaces what current() answers (tests; the application before its first screen).
    static void override(std::optional<DeviceProfile> profile);
};

// The process-wide device constants.
double screenHeight();
double screenScale();
bool isPhone();
bool isPad();
bool isHeight568();
bool isHeight667();
bool isHeight736();
bool hasNotch();
// The bundle's "CFBundleShortVersionString"; nothing when it has none.
std::optional<std::string> appVersion();
// The machine's marketing name from its hardware identifier (see device_models.h), for support mails.
std::string deviceModelName();
// The operating system's version text (the kernel's release).
std::string systemVersion();

}  // namespace zanvio
