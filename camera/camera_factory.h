#pragma once

#include <memory>
#include <string>

#include "camera/camera_device.h"

namespace zanvio {

// A new device of the kind its name says: "demo", "pattern" or "v4l2:DEVICE". Throws CameraError.
std::unique_ptr<CameraDevice> makeCameraDevice(const std::string& name);

}  // namespace zanvio
