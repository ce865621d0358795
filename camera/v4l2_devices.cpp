/*
 * Finds webcams by scanning /dev for video nodes, ordering them by number and asking each what it
 * can do. A node that can't be opened or doesn't answer is passed over, so the list may come back
 * empty but the scan goes on.
 */
#include "camera/v4l2_devices.h"

#include <fcntl.h>
#include <linux/videodev2.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

namespace zanvio {
namespace {

// Skips the five letters of "video" and reads the digits after them: video10 gives 10. Without
// leading digits, or with a number too large for int, std::stoi throws and the answer is -1.
int deviceNumber(const std::filesystem::path& path) {
    try {
        return std::stoi(path.filename().string().substr(5));
    } catch (const std::exception&) {
        return -1;
    }
}

}  // namespace

std::vector<V4l2Device> listV4l2CaptureDevices() {
    std::vector<std::filesystem::path> paths;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/dev", error)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with("video") && deviceNumber(entry.path()) >= 0) {
            paths.push_back(entry.path());
        }
    }
    // Numeric order puts video2 before video10; sorting the names as text would reverse them.
    std::sort(paths.begin(), paths.end(), [](const auto& a, const auto& b) { return deviceNumber(a) < deviceNumber(b); });
    std::vector<V4l2Device> devices;
    for (const auto& path : paths) {
        const int descriptor = ::open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
        if (descriptor < 0) {
            continue;
        }
        v4l2_capability capability{};
        const bool answered = ioctl(descriptor, VIDIOC_QUERYCAP, &capability) == 0;
        ::close(descriptor);
        // When V4L2_CAP_DEVICE_CAPS is set, capabilities covers the whole hardware and device_caps
        // this node alone, which tells a webcam's picture node from its metadata node.
        const uint32_t caps = (capability.capabilities & V4L2_CAP_DEVICE_CAPS) ? capability.device_caps
                                                                                : capability.capabilities;
        if (answered && (caps & V4L2_CAP_VIDEO_CAPTURE) && (caps & V4L2_CAP_STREAMING)) {
            devices.push_back({path.string(), reinterpret_cast<const char*>(capability.card)});
        }
    }
    return devices;
}

}  // namespace zanvio
