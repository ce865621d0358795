/*
 * Prints cameras or microphones through one shared printer, a tab between id and name.
 */
#include <cstdio>

#include "camera/capture_devices.h"
#include "cli/arguments.h"
#include "cli/commands.h"

namespace zanvio::cli {
namespace {

int printDevices(const std::vector<std::string>& words, const std::vector<CaptureDeviceEntry>& devices) {
    // With no names allowed, any word throws here; the object serves no other purpose.
    const Arguments arguments(words, {}, {});
    for (const auto& device : devices) {
        std::printf("%s\t%s\n", device.id.c_str(), device.name.c_str());
    }
    return 0;
}

}  // namespace

int runCameras(const std::vector<std::string>& words) {
    // The devices are listed before printDevices() checks the words.
    return printDevices(words, availableCameras());
}

int runMicrophones(const std::vector<std::string>& words) {
    return printDevices(words, availableMicrophones());
}

}  // namespace zanvio::cli
