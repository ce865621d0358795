/*
 * Turns a camera name into a newly built device by matching it against fixed words and prefixes;
 * what follows a prefix goes to the device's constructor, and a name that matches nothing throws
 * CameraError.
 */
#include "camera/camera_factory.h"

#include "camera/demo_camera_device.h"
#include "camera/pattern_camera_device.h"
#include "camera/pipewire_camera_device.h"
#include "camera/v4l2_camera_device.h"

namespace zanvio {

std::unique_ptr<CameraDevice> makeCameraDevice(const std::string& name) {
    if (name == "demo") {
        return std::make_unique<DemoCameraDevice>();
    }
    if (name == "pattern") {
        return std::make_unique<PatternCameraDevice>();
    }
    if (name.starts_with("v4l2:")) {
        // Five characters make up the prefix, so v4l2:/dev/video0 hands on /dev/video0.
        return std::make_unique<V4l2CameraDevice>(name.substr(5));
    }
    if (name == "pipewire" || name.starts_with("pipewire:")) {
        return std::make_unique<PipewireCameraDevice>(name == "pipewire" ? std::string() : name.substr(9));
    }
    throw CameraError("unknown camera '" + name + "' (demo, pattern, pipewire, pipewire:NODE or v4l2:DEVICE)");
}

}  // namespace zanvio
