#pragma once

#include <memory>
#include <string>
#include <vector>

#include "camera/camera_device.h"
#include "camera/capture_mode.h"

namespace zanvio {

// A webcam through Video4Linux, for machines without PipeWire: streamed through memory-mapped
// buffers in the mode chooseCaptureMode() picks from what the device lists, each frame stamped
// with the driver's capture time. Its landscape picture is cut to a portrait 9:16 middle and
// turned like a phone sensor's buffer. Its sound is the default microphone (see CameraSound).
class V4l2CameraDevice final : public CameraDevice {
public:
    // Opens the device, agrees the mode and maps its buffers; throws CameraError naming the device.
    explicit V4l2CameraDevice(std::string path);
    ~V4l2CameraDevice() override;

    std::string description() const override { return "webcam " + path_; }

private:
    struct MappedBuffer;

    void capture() override;
    std::vector<CaptureMode> listModes() const;
    void startMode(const CaptureMode& mode);
    [[noreturn]] void fail(const std::string& what) const;

    std::string path_;
    int descriptor_ = -1;
    CaptureMode mode_;
    int stride_ = 0;
    std::vector<MappedBuffer> buffers_;
};

}  // namespace zanvio
