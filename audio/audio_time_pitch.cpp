#include "audio/audio_time_pitch.h"

#include <algorithm>
#include <cmath>

#include "audio/audio_resampler.h"
#include "audio/audio_time_stretcher.h"

namespace zanvio {
namespace {

// A stage's output as the next stage's input.
template <typename Stage>
AudioBlockSource outputOf(Stage& stage) {
    return [&stage](AudioBuffer& buffer, uint32_t frames) { return stage.render(buffer, frames); };
}

}  // namespace

TimePitchUnit::TimePitchUnit() = default;
TimePitchUnit::~TimePitchUnit() = default;

void TimePitchUnit::setPitch(float cents) {
    pitch_ = std::clamp(cents, -2400.0f, 2400.0f);
}

void TimePitchUnit::setRate(float rate) {
    rate_ = std::clamp(rate, 1.0f / 32.0f, 32.0f);
}

void TimePitchUnit::prepare(const AudioFormat& format, uint32_t maxFrames) {
    stretcher_.reset();
    resampler_.reset();
    output_ = [this](AudioBuffer& buffer, uint32_t frames) { return pullInput(0, buffer, frames); };
    if (pitch_ == 0.0f && rate_ == 1.0f) {
        // Nothing to shift or stretch: the sound passes through untouched and in step.
        return;
    }
    const double pitchScale = std::exp2(pitch_ / 1200.0);
    const double timeRatio = pitchScale / rate_;
    const auto addStretcher = [&] {
        stretcher_ = std::make_unique<AudioTimeStretcher>(format, timeRatio, maxFrames, std::move(output_));
        output_ = outputOf(*stretcher_);
    };
    const auto addResampler = [&] {
        resampler_ = std::make_unique<AudioResampler>(format, pitchScale, maxFrames, std::move(output_));
        output_ = outputOf(*resampler_);
    };
    // A pitch change matched by the rate (an octave up at twice the tempo) is a resample alone.
    if (pitch_ > 0.0f) {
        addResampler();
    }
    if (timeRatio != 1.0) {
        addStretcher();
    }
    if (pitch_ < 0.0f) {
        addResampler();
    }
}

AudioRenderStatus TimePitchUnit::render(AudioBuffer& buffer, uint32_t frames) {
    return output_(buffer, frames);
}

}  // namespace zanvio
