/*
 * Lays the channels out back to back in one zeroed allocation and keeps a pointer to the start of
 * each.
 */
#include "audio/audio_buffer.h"

#include <algorithm>
#include <stdexcept>

namespace zanvio {

AudioBuffer::AudioBuffer(const AudioFormat& format, uint32_t frameCapacity)
    : format_(format), frameCapacity_(frameCapacity),
      samples_(static_cast<size_t>(format.channelCount) * frameCapacity, 0.0f) {
    channels_.reserve(format.channelCount);
    for (uint32_t channel = 0; channel < format.channelCount; ++channel) {
        // With 2 channels of 512 frames the planes start at samples 0 and 512. Resizing samples_
        // later would leave these pointers dangling.
        channels_.push_back(samples_.data() + static_cast<size_t>(channel) * frameCapacity);
    }
}

void AudioBuffer::setFrameLength(uint32_t frames) {
    if (frames > frameCapacity_) {
        throw std::out_of_range("audio buffer holds " + std::to_string(frameCapacity_) + " frames, not " +
                                std::to_string(frames));
    }
    frameLength_ = frames;
}

void AudioBuffer::silence(uint32_t frames) {
    // Excess frames are clamped here, not refused as in setFrameLength.
    const uint32_t count = std::min(frames, frameCapacity_);
    for (float* plane : channels_) {
        std::fill(plane, plane + count, 0.0f);
    }
}

}  // namespace zanvio
