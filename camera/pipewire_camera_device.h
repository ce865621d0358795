#pragma once

#include <memory>
#include <string>

#include "camera/camera_device.h"

namespace zanvio {

class PipewireLoop;

// A camera through PipeWire: a capture stream on a Video/Source node that takes what the node
// offers (raw YUY2, NV12, I420 and RGB kinds, or JPEG pictures), preferring 1280x720 or the
// largest below at 30 frames a second or more. Each buffer is stamped with the node's own capture
// time and turned into the landscape buffer in one pass on PipeWire's thread. Its sound is the
// default microphone (see CameraSound).
class PipewireCameraDevice final : public CameraDevice {
public:
    // node: a Video/Source node's name, or empty for the session manager's default camera. Throws
    // CameraError when no daemon answers or it has no such camera.
    explicit PipewireCameraDevice(std::string node);
    ~PipewireCameraDevice() override;

    std::string description() const override;

private:
    class VideoStream;

    void capture() override;

    std::shared_ptr<PipewireLoop> loop_;
    std::string node_;
    std::string nodeDescription_;
};

}  // namespace zanvio
