/*
 * Converts a pulled stream to another rate through libsoxr. render() asks the source for a block
 * only once the previous one is used up, hands the unread part to the library and repeats until
 * the request is filled. Input left over at the end of a call stays in input_ for the next one, so
 * calls must continue one stream in order.
 */
#include "audio/audio_resampler.h"

#include <soxr.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace zanvio {

void AudioResampler::Deleter::operator()(soxr* resampler) const {
    soxr_delete(resampler);
}

AudioResampler::AudioResampler(const AudioFormat& format, double ratio, uint32_t maxFrames, AudioBlockSource source)
    : ratio_(ratio),
      source_(std::move(source)),
      input_(format, maxFrames),
      inputPlanes_(format.channelCount, nullptr),
      outputPlanes_(format.channelCount, nullptr) {
    const soxr_io_spec_t planar = soxr_io_spec(SOXR_FLOAT32_S, SOXR_FLOAT32_S);
    const soxr_quality_spec_t quality = soxr_quality_spec(SOXR_HQ, 0);
    const soxr_runtime_spec_t oneThread = soxr_runtime_spec(1);
    soxr_error_t error = nullptr;
    // The rates matter only as a quotient: ratio in to 1 out, so 2.0 consumes two input frames for
    // each output frame.
    resampler_.reset(soxr_create(ratio, 1.0, format.channelCount, &error, &planar, &quality, &oneThread));
    if (error) {
        throw std::runtime_error(std::string("cannot resample: ") + error);
    }
}

AudioResampler::~AudioResampler() = default;

AudioRenderStatus AudioResampler::render(AudioBuffer& buffer, uint32_t frames) {
    uint32_t produced = 0;
    while (produced < frames) {
        if (inputPending_ == 0) {
            // Rounded up and at least 1 so the loop always has input to offer: 100 missing frames
            // at ratio 1.5 ask for 150. The capacity caps it, and further passes fetch the rest.
            const auto wanted = static_cast<uint32_t>(std::clamp<double>(
                std::ceil((frames - produced) * ratio_), 1.0, input_.frameCapacity()));
            const AudioRenderStatus status = source_(input_, wanted);
            if (status != AudioRenderStatus::success) {
                return status;
            }
            inputOffset_ = 0;
            inputPending_ = wanted;
        }
        // Both offsets move on every pass, so the plane pointers are rebuilt before each call.
        for (uint32_t channel = 0; channel < inputPlanes_.size(); ++channel) {
            inputPlanes_[channel] = input_.channel(channel) + inputOffset_;
            outputPlanes_[channel] = buffer.channel(channel) + produced;
        }
        size_t taken = 0;
        size_t made = 0;
        // The library may take input yet make nothing while its filter fills, so taken and made
        // are counted separately.
        if (soxr_process(resampler_.get(), inputPlanes_.data(), inputPending_, &taken, outputPlanes_.data(),
                         frames - produced, &made)) {
            return AudioRenderStatus::error;
        }
        inputOffset_ += static_cast<uint32_t>(taken);
        inputPending_ -= static_cast<uint32_t>(taken);
        produced += static_cast<uint32_t>(made);
    }
    return AudioRenderStatus::success;
}

}  // namespace zanvio
