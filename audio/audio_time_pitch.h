#pragma once

#include <memory>
#include <vector>

#include "audio/audio_node.h"

namespace RubberBand {
class RubberBandStretcher;
}

namespace zanvio {

// Shifts pitch and changes tempo independently, with the Rubber Band library in real-time mode.
// The stretcher's start latency is compensated, so the output lines up with the input; when
// the input runs out the unit keeps pulling (the player gives silence), so no tail is lost.
// With no pitch change at rate 1 the sound passes through untouched, without the stretcher.
class TimePitchUnit final : public AudioNode {
public:
    TimePitchUnit();
    ~TimePitchUnit() override;

    // Cents, -2400 to 2400 (100 cents = one semitone).
    void setPitch(float cents);
    float pitch() const { return pitch_; }
    // Tempo factor, 1/32 to 32: 1.2 plays the sound 1.2 times as fast, pitch untouched.
    void setRate(float rate);
    float rate() const { return rate_; }

    void prepare(const AudioFormat& format, uint32_t maxFrames) override;
    AudioRenderStatus render(AudioBuffer& buffer, uint32_t frames) override;

private:
    float pitch_ = 0.0f;
    float rate_ = 1.0f;
    std::unique_ptr<RubberBand::RubberBandStretcher> stretcher_;
    std::unique_ptr<AudioBuffer> input_;
    std::vector<float*> output_;
    uint32_t maxFrames_ = 0;
    size_t latencyToDrop_ = 0;
};

}  // namespace zanvio
