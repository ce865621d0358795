#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "audio/audio_node.h"

struct soxr;

namespace zanvio {

// Changes the sample rate of a stream with libsoxr, pulling input from its source as the output
// needs it. The filter's delay is absorbed: output frame n lines up with input frame n * ratio.
class AudioResampler {
public:
    // ratio: input frames per output frame. Blocks in and out are at most maxFrames long.
    AudioResampler(const AudioFormat& format, double ratio, uint32_t maxFrames, AudioBlockSource source);
    ~AudioResampler();
    AudioResampler(const AudioResampler&) = delete;
    AudioResampler& operator=(const AudioResampler&) = delete;

    // Fills the first frames frames of buffer; a failure of the source is passed on.
    AudioRenderStatus render(AudioBuffer& buffer, uint32_t frames);

private:
    struct Deleter {
        void operator()(soxr* resampler) const;
    };

    double ratio_;
    AudioBlockSource source_;
    std::unique_ptr<soxr, Deleter> resampler_;
    AudioBuffer input_;
    uint32_t inputOffset_ = 0;   // frames of input_ the resampler has taken
    uint32_t inputPending_ = 0;  // frames of input_ it has yet to take
    std::vector<const void*> inputPlanes_;
    std::vector<void*> outputPlanes_;
};

}  // namespace zanvio
