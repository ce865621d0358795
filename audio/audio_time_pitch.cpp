#include "audio/audio_time_pitch.h"

#include <rubberband/RubberBandStretcher.h>

#include <algorithm>
#include <cmath>

namespace zanvio {
namespace {

using RubberBand::RubberBandStretcher;

// The faster engine keeps every voice well ahead of real time; one thread keeps the render
// on the caller's core.
constexpr RubberBandStretcher::Options kOptions = RubberBandStretcher::OptionProcessRealTime |
                                                  RubberBandStretcher::OptionEngineFaster |
                                                  RubberBandStretcher::OptionThreadingNever;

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
    maxFrames_ = maxFrames;
    if (pitch_ == 0.0f && rate_ == 1.0f) {
        // Nothing to shift or stretch: the sound passes through untouched and in step.
        stretcher_.reset();
        return;
    }
    stretcher_ = std::make_unique<RubberBandStretcher>(static_cast<size_t>(std::lround(format.sampleRate)),
                                                       format.channelCount, kOptions, 1.0 / rate_,
                                                       std::exp2(pitch_ / 1200.0));
    stretcher_->setMaxProcessSize(maxFrames);
    input_ = std::make_unique<AudioBuffer>(format, maxFrames);
    output_.assign(format.channelCount, nullptr);

    // Silence ahead of the sound, and the same delay dropped from the output, keep the voice in
    // step with the picture.
    input_->silence(maxFrames);
    for (size_t pad = stretcher_->getPreferredStartPad(); pad > 0;) {
        const size_t block = std::min<size_t>(pad, maxFrames);
        stretcher_->process(input_->channels(), block, false);
        pad -= block;
    }
    latencyToDrop_ = stretcher_->getStartDelay();
}

AudioRenderStatus TimePitchUnit::render(AudioBuffer& buffer, uint32_t frames) {
    if (!stretcher_) {
        return pullInput(0, buffer, frames);
    }
    uint32_t produced = 0;
    while (produced < frames) {
        const int available = stretcher_->available();
        if (available > 0 && latencyToDrop_ > 0) {
            const size_t dropped = std::min({static_cast<size_t>(available), latencyToDrop_, size_t{maxFrames_}});
            stretcher_->retrieve(input_->channels(), dropped);
            latencyToDrop_ -= dropped;
            continue;
        }
        if (available > 0) {
            const auto count = std::min(static_cast<uint32_t>(available), frames - produced);
            for (uint32_t channel = 0; channel < output_.size(); ++channel) {
                output_[channel] = buffer.channel(channel) + produced;
            }
            stretcher_->retrieve(output_.data(), count);
            produced += count;
            continue;
        }
        const auto wanted = static_cast<uint32_t>(
            std::clamp<size_t>(stretcher_->getSamplesRequired(), 1, maxFrames_));
        const AudioRenderStatus status = pullInput(0, *input_, wanted);
        if (status != AudioRenderStatus::success) {
            return status;
        }
        stretcher_->process(input_->channels(), wanted, false);
    }
    return AudioRenderStatus::success;
}

}  // namespace zanvio
