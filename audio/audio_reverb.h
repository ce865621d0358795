#pragma once

#include <array>
#include <vector>

#include "audio/audio_delay_line.h"
#include "audio/audio_node.h"

namespace zanvio {

// The factory rooms and halls, under the platform's preset numbers.
enum class ReverbPreset : int {
    smallRoom = 0,
    mediumRoom = 1,
    largeRoom = 2,
    mediumHall = 3,
    largeHall = 4,
    largeHall2 = 12,
};

// A room or hall: Jezar's Freeverb network (eight damped feedback combs in parallel, four
// all-passes in series) per channel, its delays scaled to the room's size, after a pre-delay.
class ReverbUnit final : public AudioEffectNode {
public:
    ReverbUnit();

    void loadFactoryPreset(ReverbPreset preset);
    ReverbPreset preset() const { return preset_; }
    // Percent, 0 all dry to 100 all reverberation.
    void setWetDryMix(float percent);
    float wetDryMix() const { return wetDryMix_; }

    void prepare(const AudioFormat& format, uint32_t maxFrames) override;

protected:
    void process(AudioBuffer& buffer, uint32_t frames) override;

private:
    struct Comb {
        AudioDelayLine line;
        size_t length = 1;
        float damped = 0.0f;
    };
    struct AllPass {
        AudioDelayLine line;
        size_t length = 1;
    };
    struct Tank {
        AudioDelayLine preDelay;
        std::array<Comb, 8> combs;
        std::array<AllPass, 4> allPasses;
    };

    float processSample(Tank& tank, float input) const;

    ReverbPreset preset_ = ReverbPreset::mediumHall;
    float wetDryMix_ = 100.0f;
    float feedback_ = 0.0f;
    float damping_ = 0.0f;
    float inputGain_ = 0.0f;
    size_t preDelay_ = 1;
    std::vector<Tank> tanks_;
};

}  // namespace zanvio
