#pragma once

#include <memory>

#include "audio/audio_node.h"

namespace zanvio {

class AudioResampler;
class AudioTimeStretcher;

// Shifts pitch and changes tempo independently. A pitch shift by p is a time stretch by p (Rubber
// Band, pitch untouched) and a resample by 1/p; the resample runs first when it shortens the
// sound and last when it lengthens it, so the stretcher always reads the shorter stream. The
// output lines up with the input; when the input runs out the unit keeps pulling (the player
// gives silence), so no tail is lost. With no pitch change at rate 1 the sound passes through
// untouched.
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
    std::unique_ptr<AudioResampler> resampler_;
    std::unique_ptr<AudioTimeStretcher> stretcher_;
    AudioBlockSource output_;  // the last stage, or the input itself
};

}  // namespace zanvio
