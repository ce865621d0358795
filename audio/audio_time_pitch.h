#pragma once

#include <memory>
#include <vector>

#include "audio/audio_node.h"
#include "audio/sample_queue.h"
#include "audio/sound_stage.h"

namespace zanvio {

// Shifts pitch and changes tempo independently: a tempo stretch that keeps the pitch, and a
// resampler that moves pitch and tempo together, in the order that gives the stretch the shorter
// stream. Output lines up with the input; when the input runs out the unit keeps pulling (the
// player gives silence), so no tail is lost. Set to no change, it passes the sound through.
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
    std::vector<std::unique_ptr<SoundStage>> stages_;  // none when nothing changes
    std::unique_ptr<AudioBuffer> input_;
    SampleQueue output_;
};

}  // namespace zanvio
