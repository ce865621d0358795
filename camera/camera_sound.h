#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <span>
#include <string>

namespace zanvio {

// The sound a camera records with, each stretch stamped with the monotonic time of its first
// sample.
class CameraSound {
public:
    using Clock = std::chrono::steady_clock;
    using Delivery = std::function<void(std::span<const float> interleaved, int sampleRate, int channels,
                                        Clock::time_point firstSample)>;

    // The named microphone: "pipewire:NODE", "default" (PipeWire's default microphone when its
    // daemon answers, else the sound card's default input) or "none". A microphone that is not
    // there records silence, said once in the log. Sound arrives on a thread of the microphone's
    // own or, for inputs that are read, in poll().
    static std::unique_ptr<CameraSound> open(const std::string& name, Delivery delivery);

    virtual ~CameraSound();
    // Called on the camera's capture thread now and then.
    virtual void poll() {}
    // True when the microphone asked for is not there, so silence is recorded instead.
    virtual bool microphoneMissing() const { return false; }
};

// The microphone cameras record with unless told otherwise ("default" at first).
void setDefaultMicrophoneName(const std::string& name);
std::string defaultMicrophoneName();

}  // namespace zanvio
