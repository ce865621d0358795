#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "audio/sound_stage.h"

namespace zanvio {

// Reads a stream at a fixed step: output frame k is the input at k * step, so a step of 2 plays
// it twice as fast and an octave up. A windowed-sinc kernel, cut off below the lower of the two
// rates' Nyquist frequencies, keeps the result free of aliasing. Output frame 0 lines up with
// input frame 0.
class Resampler final : public SoundStage {
public:
    // Step 1/8 to 8; capacity is the input's room in frames.
    Resampler(uint32_t channels, double step, size_t capacity);

    void produce(SampleQueue& output) override;

private:
    float read(const float* samples, double position) const;

    double step_;
    size_t half_;   // kernel taps on each side of the read position
    size_t taps_;   // 2 * half_, rounded up to whole groups
    std::vector<float> kernel_;  // taps_ weights for each of the fractional read phases
    double position_;  // the next read position, in frames from the input's front
};

}  // namespace zanvio
