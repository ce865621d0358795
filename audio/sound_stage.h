#pragma once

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

protected:
    SampleQueue input_;
};

}  // namespace zanvio
