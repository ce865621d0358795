#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "audio/sound_stage.h"

namespace zanvio {

// Changes the length of a stream without changing its pitch, by overlap-add of short pieces of
// the input (WSOLA): each piece is taken near where the stretch puts it, at the offset whose
// start best continues the previous piece's end, and cross-faded into it. Pitch and timbre of a
// voice stay as they were; output frame j shows the input near frame j / stretch.
class TempoStretcher final : public SoundStage {
public:
    // stretch: output length / input length, 1/128 to 128. capacity is the input's room in frames.
    TempoStretcher(uint32_t channels, double sampleRate, double stretch, size_t capacity);

    void produce(SampleQueue& output) override;

private:
    // Offset from start, -seekHalf_ to seekHalf_, at which the input best continues the tail.
    std::ptrdiff_t bestOffset(size_t start);
    double similarity(const float* candidate, size_t stride) const;

    size_t piece_;     // frames of each piece
    size_t overlap_;   // frames cross-faded between pieces
    size_t seekHalf_;  // frames searched on each side of a piece's place
    double advance_;   // input frames from one piece's place to the next one's
    double position_;  // the next piece's place, in frames from the input's front
    bool started_ = false;
    std::vector<std::vector<float>> tail_;  // the previous piece's last overlap_ frames
    std::vector<float> tailMix_;            // the same, channels summed, for the search
    std::vector<float> searchMix_;          // the searched input, channels summed
};

}  // namespace zanvio
