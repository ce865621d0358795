#pragma once

#include <filesystem>

#include "camera/camera_device.h"

namespace zanvio {

// The bundled demo face as a camera: the clip loops at real-time pace and its sound is the
// microphone. When the chain falls behind, frames are skipped; the clock never slows.
class DemoCameraDevice final : public CameraDevice {
public:
    // The clip named "demo_face.mov" in the bundle; throws CameraError when it cannot be read or
    // has no picture or no sound.
    DemoCameraDevice();
    explicit DemoCameraDevice(std::filesystem::path clip);
    ~DemoCameraDevice() override { stopCapture(); }

    std::string description() const override { return "demo camera (" + clip_.filename().string() + ")"; }
    int64_t skippedFrames() const override { return skipped_.load(); }

private:
    class Microphone;

    void capture() override;

    std::filesystem::path clip_;
    std::atomic<int64_t> skipped_{0};
};

}  // namespace zanvio
