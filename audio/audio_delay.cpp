/*
 * Mixes each channel with its own past, kept in one circular line per channel. prepare sizes the
 * lines for the longest delay and must run before process. The delay time is converted again for
 * each block, so a new setting needs no reallocation.
 */
#include "audio/audio_delay.h"

#include <algorithm>
#include <cmath>

namespace zanvio {

void DelayUnit::setDelayTime(double seconds) {
    delayTime_ = std::clamp(seconds, 0.0, kMaximumDelayTime);
}

void DelayUnit::setFeedback(float percent) {
    feedback_ = std::clamp(percent, -100.0f, 100.0f);
}

void DelayUnit::setWetDryMix(float percent) {
    wetDryMix_ = std::clamp(percent, 0.0f, 100.0f);
}

void DelayUnit::prepare(const AudioFormat& format, uint32_t maxFrames) {
    (void)maxFrames;
    sampleRate_ = format.sampleRate;
    lines_.assign(format.channelCount, AudioDelayLine());
    for (AudioDelayLine& line : lines_) {
        line.resize(static_cast<size_t>(std::ceil(kMaximumDelayTime * sampleRate_)) + 1);
    }
}

void DelayUnit::process(AudioBuffer& buffer, uint32_t frames) {
    // At least one sample, because a delay of 0 would read the oldest slot. 0.25 s at 48000 Hz
    // gives 12000.
    const auto delay = std::max<size_t>(1, static_cast<size_t>(std::lround(delayTime_ * sampleRate_)));
    const float feedback = feedback_ * 0.01f;
    for (uint32_t channel = 0; channel < lines_.size(); ++channel) {
        AudioDelayLine& line = lines_[channel];
        float* samples = buffer.channel(channel);
        for (uint32_t frame = 0; frame < frames; ++frame) {
            const float dry = samples[frame];
            const float echo = line.read(delay);
            // Written after the read, with 50 percent feedback a click of 1 returns as 1, 0.5,
            // then 0.25.
            line.write(dry + feedback * echo);
            samples[frame] = blendWetDry(dry, echo, wetDryMix_);
        }
    }
}

}  // namespace zanvio
