#include "audio/audio_time_pitch.h"

#include <algorithm>
#include <cmath>

#include "audio/resampler.h"
#include "audio/tempo_stretcher.h"

namespace zanvio {
namespace {

// Frames pulled from the input at a time: small, so little sound waits inside the unit.
constexpr uint32_t kInputBlock = 256;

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
    const double step = std::exp2(static_cast<double>(pitch_) / 1200.0);
    // The resampler plays the sound step times as fast; the stretch brings it to the rate's length.
    const double stretch = step / static_cast<double>(rate_);
    const uint32_t channels = format.channelCount;
    // Room for the most any queue can hold: a whole output block, an input block grown by every
    // step, and the frames the steps hold back (the pieces of a stretch and the input it skips
    // between them).
    const double growth = std::max(1.0, stretch) * std::max(1.0, 1.0 / step);
    const double heldBack = format.sampleRate * 0.25 * growth / std::min(1.0, stretch);
    const size_t room = maxFrames + static_cast<size_t>(std::ceil(4.0 * (kInputBlock + 1) * growth + heldBack));

    stages_.clear();
    auto addStretch = [&] {
        if (stretch != 1.0) {
            stages_.push_back(std::make_unique<TempoStretcher>(channels, format.sampleRate, stretch, room));
        }
    };
    auto addResampler = [&] {
        if (step != 1.0) {
            stages_.push_back(std::make_unique<Resampler>(channels, step, room));
        }
    };
    // Up, the resampler shortens the stream first; down, it lengthens it last.
    if (step > 1.0) {
        addResampler();
        addStretch();
    } else {
        addStretch();
        addResampler();
    }
    input_ = std::make_unique<AudioBuffer>(format, std::max(kInputBlock, maxFrames));
    output_.resize(channels, room);
}

AudioRenderStatus TimePitchUnit::render(AudioBuffer& buffer, uint32_t frames) {
    if (stages_.empty()) {
        return pullInput(0, buffer, frames);
    }
    while (output_.frames() < frames) {
        const AudioRenderStatus status = pullInput(0, *input_, kInputBlock);
        if (status != AudioRenderStatus::success) {
            return status;
        }
        stages_.front()->input().append(input_->channels(), kInputBlock);
        for (size_t index = 0; index < stages_.size(); ++index) {
            stages_[index]->produce(index + 1 < stages_.size() ? stages_[index + 1]->input() : output_);
        }
    }
    output_.take(buffer.channels(), frames);
    return AudioRenderStatus::success;
}

}  // namespace zanvio
