#pragma once

#include "camera/camera_device.h"

namespace zanvio {

// A synthetic camera: moving colour bars and a gentle tone, 1280x720 at 30 frames a second.
class PatternCameraDevice final : public CameraDevice {
public:
    ~PatternCameraDevice() override { stopCapture(); }
    std::string description() const override { return "pattern camera"; }

private:
    void capture() override;
};

}  // namespace zanvio
