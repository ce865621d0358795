#pragma once

#include <memory>
#include <string>

#include "camera/camera_sound.h"

struct spa_pod;

namespace zanvio {

class PipewireLoop;
class PipewireStream;

// A microphone through PipeWire: its own capture stream on an Audio/Source node, mono, at the
// graph's rate, called on PipeWire's thread with every stretch the graph records.
class PipewireMicrophone final : public CameraSound {
public:
    // node: an Audio/Source node's name, or empty for the session manager's default. Throws
    // CameraError when no daemon answers or it has no such microphone.
    PipewireMicrophone(const std::string& node, Delivery delivery);
    ~PipewireMicrophone() override;

private:
    static void onParamChanged(void* self, uint32_t id, const spa_pod* param);
    static void onProcess(void* self);

    std::shared_ptr<PipewireLoop> loop_;
    Delivery delivery_;
    int sampleRate_ = 0;
    std::unique_ptr<PipewireStream> stream_;
};

}  // namespace zanvio
