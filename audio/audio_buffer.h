#pragma once

#include <cstdint>
#include <vector>

#include "audio/audio_format.h"

namespace zanvio {

// PCM sound in the processing format: one plane of floats per channel, frameCapacity long, of
// which the first frameLength frames are valid.
class AudioBuffer {
public:
    AudioBuffer(const AudioFormat& format, uint32_t frameCapacity);
    AudioBuffer(AudioBuffer&&) = default;
    AudioBuffer& operator=(AudioBuffer&&) = default;
    AudioBuffer(const AudioBuffer&) = delete;
    AudioBuffer& operator=(const AudioBuffer&) = delete;

    const AudioFormat& format() const { return format_; }
    uint32_t frameCapacity() const { return frameCapacity_; }
    uint32_t frameLength() const { return frameLength_; }
    // Throws std::out_of_range past the capacity.
    void setFrameLength(uint32_t frames);

    float* channel(uint32_t index) { return channels_[index]; }
    const float* channel(uint32_t index) const { return channels_[index]; }
    // One pointer per channel, for libraries that take planar sound.
    float* const* channels() { return channels_.data(); }
    const float* const* channels() const { return channels_.data(); }

    // Sets the first frames frames of every channel to silence.
    void silence(uint32_t frames);

private:
    AudioFormat format_;
    uint32_t frameCapacity_;
    uint32_t frameLength_ = 0;
    std::vector<float> samples_;
    std::vector<float*> channels_;
};

}  // namespace zanvio
