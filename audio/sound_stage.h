#pragma once

#include <cstddef>

#include "audio/sample_queue.h"

namespace zanvio {

// One step of a streaming sound change: sound is appended to its input, and produce() moves
// everything the input already allows into the next step's queue, keeping back only the frames
// it still needs to look at.
class SoundStage {
public:
    virtual ~SoundStage() = default;

    SampleQueue& input() { return input_; }
    virtual void produce(SampleQueue& output) = 0;

    // Output frames per input frame, on average.
    virtual double growth() const = 0;
    // The most input frames it holds back between calls.
    virtual size_t reach() const = 0;

protected:
    SampleQueue input_;
};

}  // namespace zanvio
