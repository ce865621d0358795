/*
 * Stretches a pulled stream in time with Rubber Band. The constructor primes the library with
 * silence and notes how much output that delay amounts to. render() then loops: it discards
 * leading output until the delay is used up, copies out what is ready, and otherwise pulls and
 * processes another input block.
 */
#include "audio/audio_time_stretcher.h"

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

AudioTimeStretcher::AudioTimeStretcher(const AudioFormat& format, double timeRatio, uint32_t maxFrames,
                                       AudioBlockSource source)
    : source_(std::move(source)),
      stretcher_(std::make_unique<RubberBandStretcher>(static_cast<size_t>(std::lround(format.sampleRate)),
                                                       format.channelCount, kOptions, timeRatio, 1.0)),
      input_(format, maxFrames),
      output_(format.channelCount, nullptr) {
    // The limit has to be set before the first process() call, and no later block may exceed it.
    stretcher_->setMaxProcessSize(maxFrames);
    // Silence ahead of the sound, and the same delay dropped from the output, keep the stream in
    // step with its source.
    input_.silence(maxFrames);
    // The pad can be longer than one block, so it is fed in pieces: 1000 frames with a maximum of
    // 512 go in as 512 and 488. The same silent buffer serves for each piece.
    for (size_t pad = stretcher_->getPreferredStartPad(); pad > 0;) {
        const size_t block = std::min<size_t>(pad, maxFrames);
        stretcher_->process(input_.channels(), block, false);
        pad -= block;
    }
    latencyToDrop_ = stretcher_->getStartDelay();
}

AudioTimeStretcher::~AudioTimeStretcher() = default;

AudioRenderStatus AudioTimeStretcher::render(AudioBuffer& buffer, uint32_t frames) {
    const uint32_t maxFrames = input_.frameCapacity();
    uint32_t produced = 0;
    while (produced < frames) {
        const int available = stretcher_->available();
        if (available > 0 && latencyToDrop_ > 0) {
            // input_ doubles as the scratch target here, since its contents have already been
            // processed. Its capacity therefore bounds each drop, and a longer delay takes several
            // passes.
            const size_t dropped = std::min({static_cast<size_t>(available), latencyToDrop_, size_t{maxFrames}});
            stretcher_->retrieve(input_.channels(), dropped);
            latencyToDrop_ -= dropped;
            continue;
        }
        if (available > 0) {
            // Output beyond the request stays inside the stretcher and is served first by the next
            // call.
            const auto count = std::min(static_cast<uint32_t>(available), frames - produced);
            for (uint32_t channel = 0; channel < output_.size(); ++channel) {
                output_[channel] = buffer.channel(channel) + produced;
            }
            stretcher_->retrieve(output_.data(), count);
            produced += count;
            continue;
        }
        // The library may report that it needs 0 frames while nothing is available; asking for at
        // least 1 keeps the loop moving.
        const auto wanted =
            static_cast<uint32_t>(std::clamp<size_t>(stretcher_->getSamplesRequired(), 1, maxFrames));
        const AudioRenderStatus status = source_(input_, wanted);
        if (status != AudioRenderStatus::success) {
            return status;
        }
        stretcher_->process(input_.channels(), wanted, false);
    }
    return AudioRenderStatus::success;
}

}  // namespace zanvio
