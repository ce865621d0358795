#pragma once

#include <string>

#include "camera/camera_device.h"

namespace zanvio {

// A webcam through Video4Linux. Its landscape picture is cut to a portrait 9:16 middle and turned
// like a phone sensor's buffer. Its sound is the sound card's default input (silence without one).
class V4l2CameraDevice final : public CameraDevice {
public:
    // Opens the device and agrees an RGB format; throws CameraError naming the device.
    explicit V4l2CameraDevice(std::string path);
    ~V4l2CameraDevice() override;

    std::string description() const override { return "webcam " + path_; }

private:
    void capture() override;

    std::string path_;
    int descriptor_ = -1;
    int width_ = 0;
    int height_ = 0;
};

}  // namespace zanvio
