#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "audio/audio_node.h"

namespace RubberBand {
class RubberBandStretcher;
}

namespace zanvio {

// Changes the length of a stream, pitch untouched, with the Rubber Band library in real-time
// mode, pulling input from its source as the output needs it. The stretcher's start latency is
// compensated, so the output lines up with the input.
class AudioTimeStretcher {
public:
    // timeRatio: output frames per input frame. Blocks in and out are at most maxFrames long.
    AudioTimeStretcher(const AudioFormat& format, double timeRatio, uint32_t maxFrames, AudioBlockSource source);
    ~AudioTimeStretcher();
    AudioTimeStretcher(const AudioTimeStretcher&) = delete;
    AudioTimeStretcher& operator=(const AudioTimeStretcher&) = delete;

    // Fills the first frames frames of buffer; a failure of the source is passed on.
    AudioRenderStatus render(AudioBuffer& buffer, uint32_t frames);

private:
    AudioBlockSource source_;
    std::unique_ptr<RubberBand::RubberBandStretcher> stretcher_;
    AudioBuffer input_;
    std::vector<float*> output_;
    size_t latencyToDrop_ = 0;
};

}  // namespace zanvio
