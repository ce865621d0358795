#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "audio/audio_biquad.h"
#include "audio/audio_delay_line.h"
#include "audio/audio_node.h"
#include "audio/sine_oscillator.h"

namespace zanvio {

// The factory distortions the voices use, under the platform's preset numbers.
enum class DistortionPreset : int {
    multiBrokenSpeaker = 3,
    multiEcho1 = 12,
    multiEcho2 = 13,
    speechAlienChatter = 17,
    speechRadioTower = 20,
    speechWaves = 21,
};

// A multi-stage distortion: sample-rate and bit decimation, ring modulation with a slowly
// swept carrier, a multi-tap echo, a band-pass with crackle, and a soft clipper. Each preset is
// a recipe for those stages; without one the unit is a mild overdrive with light decimation.
class DistortionUnit final : public AudioEffectNode {
public:
    DistortionUnit();

    void loadFactoryPreset(DistortionPreset preset);
    std::optional<DistortionPreset> preset() const { return preset_; }
    // Decibels applied before the stages, -80 to 20.
    void setPreGain(float decibels);
    float preGain() const { return preGain_; }
    // Percent, 0 all dry to 100 all processed.
    void setWetDryMix(float percent);
    float wetDryMix() const { return wetDryMix_; }

    void prepare(const AudioFormat& format, uint32_t maxFrames) override;

    struct Recipe {
        uint32_t decimation = 1;        // each sample is held this many samples
        float bits = 0.0f;              // resolution after decimation; 0 keeps it
        float ringFrequency = 0.0f;     // carrier in Hz; 0 is no ring modulation
        float ringSweepDepth = 0.0f;    // Hz the carrier wanders either side
        float ringSweepRate = 0.0f;     // Hz of that wandering
        float echoTimes[4] = {};        // seconds; 0 is an unused tap
        float echoGains[4] = {};
        float echoFeedback = 0.0f;      // of the taps' sum into the echo line: rings like metal
        float lowCut = 0.0f;            // Hz; 0 leaves the band open
        float highCut = 0.0f;
        float crackle = 0.0f;           // 0 to 1
        float driveDecibels = 0.0f;     // into the soft clipper
    };

protected:
    void process(AudioBuffer& buffer, uint32_t frames) override;

private:
    struct ChannelState {
        AudioDelayLine echoes;
        AudioBiquad lowCut;
        AudioBiquad highCut;
        float held = 0.0f;
        uint32_t holdCount = 0;
        SineOscillator ring;
        SineOscillator sweep;
        float envelope = 0.0f;
        uint32_t noise = 0x9E3779B9u;
    };

    // What stays the same for every sample of a block.
    struct Gains {
        float drive;
        float makeUp;  // after the clipper
        float steps;   // of the coarse grid, when there is one
    };
    float processSample(ChannelState& state, float input, const Gains& gains) const;

    std::optional<DistortionPreset> preset_;
    Recipe recipe_;
    float preGain_ = -6.0f;
    float wetDryMix_ = 50.0f;
    double sampleRate_ = 0.0;
    size_t echoDelays_[4] = {};
    std::vector<ChannelState> channels_;
};

}  // namespace zanvio
