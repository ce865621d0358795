#pragma once

#include <vector>

#include "audio/audio_delay_line.h"
#include "audio/audio_node.h"

namespace zanvio {

// An echo: the sound delayed by delayTime, fed back into itself by feedback.
class DelayUnit final : public AudioEffectNode {
public:
    static constexpr double kMaximumDelayTime = 2.0;

    // Seconds, 0 to 2.
    void setDelayTime(double seconds);
    double delayTime() const { return delayTime_; }
    // Percent of the echo fed back, -100 to 100.
    void setFeedback(float percent);
    float feedback() const { return feedback_; }
    // Percent, 0 all dry to 100 all echo.
    void setWetDryMix(float percent);
    float wetDryMix() const { return wetDryMix_; }

    void prepare(const AudioFormat& format, uint32_t maxFrames) override;

protected:
    void process(AudioBuffer& buffer, uint32_t frames) override;

private:
    double delayTime_ = 1.0;
    float feedback_ = 50.0f;
    float wetDryMix_ = 100.0f;
    double sampleRate_ = 0.0;
    std::vector<AudioDelayLine> lines_;
};

}  // namespace zanvio
