/*
 * Measures generated stereo signals with measureLoudness and feeds hand-written loudness values to
 * loudnessGain. The two halves are tested apart, so a wrong measurement cannot hide a wrong gain.
 */
#include "audio/loudness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace zanvio {
namespace {

std::vector<float> stereoSine(double frequency, double amplitudeDb, double seconds, int rate) {
    // The level is that of the sine's peak: -23 dB gives an amplitude of about 0.071.
    const double amplitude = std::pow(10.0, amplitudeDb / 20.0);
    std::vector<float> samples(static_cast<size_t>(seconds * rate) * 2);
    for (size_t frame = 0; frame < samples.size() / 2; ++frame) {
        const auto value = static_cast<float>(
            amplitude * std::sin(2.0 * std::numbers::pi * frequency * static_cast<double>(frame) / rate));
        samples[2 * frame] = value;
        samples[2 * frame + 1] = value;
    }
    return samples;
}

// The reference signal of the measure: a 1 kHz sine at -23 dBFS in both channels reads -23 LUFS.
TEST(Loudness, TheReferenceSineReadsItsLevel) {
    for (const int rate : {44100, 48000}) {
        const Loudness loudness = measureLoudness(stereoSine(1000.0, -23.0, 20.0, rate), rate, 2);
        EXPECT_NEAR(loudness.integrated, -23.0, 0.1) << rate;
        EXPECT_NEAR(loudness.truePeak, -23.0, 0.1) << rate;
    }
    // Silence must read as minus infinity, not as some lowest finite level.
    EXPECT_EQ(measureLoudness(std::vector<float>(48000 * 2, 0.0f), 48000, 2).integrated, -HUGE_VAL);
}

TEST(Loudness, TheGainMeetsTheTargetUnlessThePeakCeilingComesFirst) {
    struct Case {
        const char* label;
        Loudness loudness;
        double gainDb;
    };
    // Each row holds the integrated loudness, the true peak and the expected gain in dB for a
    // target of -16 and a ceiling of -1. "peaky" would need 4 dB, but its peak of -3 leaves room
    // for only 2. Silence gets 0 dB, not an infinite gain.
    const Case cases[] = {
        {"quiet", {-23.0, -20.0}, 7.0},
        {"loud", {-10.0, -2.0}, -6.0},
        {"peaky", {-20.0, -3.0}, 2.0},
        {"silence", {-HUGE_VAL, -HUGE_VAL}, 0.0},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(20.0 * std::log10(loudnessGain(c.loudness, -16.0, -1.0)), c.gainDb, 1e-9) << c.label;
    }
}

}  // namespace
}  // namespace zanvio
