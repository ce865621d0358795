#pragma once

#include <cstddef>
#include <memory>
#include <string>

namespace zanvio {

// Where played sound goes: the sound card through ALSA, or nowhere at real-time pace when the
// machine has no sound device.
class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    // Plays interleaved samples, returning when the output has taken them (at real-time pace).
    virtual void write(const float* interleaved, size_t frames) = 0;
    virtual std::string name() const = 0;

    // The default ALSA device in this format, or the null output when it cannot be opened.
    static std::unique_ptr<AudioOutput> open(int sampleRate, int channels);
};

}  // namespace zanvio
