/*
 * Renders short synthetic signals through the reverb, delay, distortion and time-pitch units at 48
 * kHz and measures what comes out. A test puts a unit in a shared pointer, sets its parameters,
 * then hands it to renderThrough with the input and the number of frames wanted. Sound that must
 * pass unchanged is compared sample for sample, while processed sound is judged by level, onset or
 * frequency within a tolerance.
 */
#include <gtest/gtest.h>

#include "audio/audio_delay.h"
#include "audio/audio_distortion.h"
#include "audio/audio_reverb.h"
#include "audio/audio_time_pitch.h"
#include "tests/support/audio_test_support.h"

namespace zanvio {
namespace {

using namespace audiotest;

constexpr double kRate = 48000.0;

std::vector<float> impulse(double seconds) {
    std::vector<float> samples = silence(seconds, kRate);
    // The single full-scale sample is at frame 0, so an echo's index in the output is its delay in
    // frames. The length asked for must give at least one sample.
    samples[0] = 1.0f;
    return samples;
}

// Seconds until the tail's level (in 10 ms windows) first falls 30 dB below its loudest window.
double decayTime(const std::vector<float>& response) {
    const double window = 0.01;
    double loudest = 0.0;
    for (double at = 0.0; at < static_cast<double>(response.size()) / kRate; at += window) {
        loudest = std::max(loudest, level(response, kRate, at, at + window));
    }
    // Holds the end of the last window above the threshold, so a tail that dips and swells again
    // counts up to its final loud window. The threshold is 10^-1.5, about 0.032 of the loudest
    // window.
    double quietSince = 0.0;
    for (double at = 0.0; at < static_cast<double>(response.size()) / kRate; at += window) {
        if (level(response, kRate, at, at + window) > loudest * std::pow(10.0, -30.0 / 20.0)) {
            quietSince = at + window;
        }
    }
    return quietSince;
}

TEST(AudioReverb, DecayGrowsFromSmallRoomToLargeHall2) {
    double previous = 0.0;
    for (const ReverbPreset preset : {ReverbPreset::smallRoom, ReverbPreset::mediumRoom, ReverbPreset::largeRoom,
                                      ReverbPreset::mediumHall, ReverbPreset::largeHall, ReverbPreset::largeHall2}) {
        // A fresh unit for each preset keeps the tail of one room out of the measurement of the
        // next.
        auto reverb = std::make_shared<ReverbUnit>();
        reverb->loadFactoryPreset(preset);
        // Fully wet, so the dry impulse cannot be the loudest window that the decay is measured
        // against.
        reverb->setWetDryMix(100);
        const double decay = decayTime(renderThrough(reverb, impulse(0.01), static_cast<size_t>(4.0 * kRate)));
        // The presets must stay listed from shortest to longest, as each decay has to be over 15
        // percent longer than the one before. The first is compared with 0 and only has to be
        // positive.
        EXPECT_GT(decay, previous * 1.15) << "preset " << static_cast<int>(preset);
        previous = decay;
    }
    EXPECT_GT(previous, 1.0) << "a hall rings for more than a second";
}

TEST(AudioReverb, DryMixPassesTheSoundUntouched) {
    auto reverb = std::make_shared<ReverbUnit>();
    reverb->setWetDryMix(0);
    const std::vector<float> tone = sine(440.0, 0.1, kRate);
    // Exact equality also rules out any added delay or rounding on the dry path.
    EXPECT_EQ(renderThrough(reverb, tone, tone.size()), tone);
}

TEST(AudioDelay, CaveEchoComesBackEveryHalfSecondFedBackBy70Percent) {
    auto delay = std::make_shared<DelayUnit>();
    delay->setDelayTime(0.5);
    delay->setFeedback(70);
    delay->setWetDryMix(50);
    // 1.6 seconds hold the echoes at 0.5, 1.0 and 1.5 seconds and end before the one at 2.0.
    const std::vector<float> output = renderThrough(delay, impulse(0.01), static_cast<size_t>(1.6 * kRate));
    const auto echo = static_cast<size_t>(0.5 * kRate);
    EXPECT_FLOAT_EQ(output[0], 0.5f);
    // The first echo has not been through the feedback yet, so it is as loud as the dry impulse:
    // 0.5. The next two are 0.35 and 0.245.
    EXPECT_FLOAT_EQ(output[echo], 0.5f);
    EXPECT_FLOAT_EQ(output[2 * echo], 0.5f * 0.7f);
    EXPECT_FLOAT_EQ(output[3 * echo], 0.5f * 0.7f * 0.7f);
    // The impulse and its three echoes are the only sounding samples, so an echo smeared over
    // neighbouring frames fails here.
    EXPECT_EQ(std::count_if(output.begin(), output.end(), [](float sample) { return sample != 0.0f; }), 4);
}

TEST(AudioDistortion, EveryRecipeChangesSpeechLikeSoundAndStaysBounded) {
    // The empty entry tests the unit with no preset loaded; it shows as -1 in failure messages.
    std::vector<std::optional<DistortionPreset>> presets = {std::nullopt};
    for (const auto preset : {DistortionPreset::multiBrokenSpeaker, DistortionPreset::multiEcho1,
                              DistortionPreset::multiEcho2, DistortionPreset::speechAlienChatter,
                              DistortionPreset::speechRadioTower, DistortionPreset::speechWaves}) {
        presets.emplace_back(preset);
    }
    // Here + joins signals end to end, so the low tone is followed by the high one.
    const std::vector<float> tone = sine(180.0, 0.5, kRate, 0.9f) + sine(900.0, 0.5, kRate, 0.3f);
    for (const auto& preset : presets) {
        auto distortion = std::make_shared<DistortionUnit>();
        if (preset) {
            distortion->loadFactoryPreset(*preset);
        }
        // Gain and mix are set after the preset is loaded, so these values are the last ones
        // applied.
        distortion->setPreGain(0);
        distortion->setWetDryMix(100);
        const std::vector<float> output = renderThrough(distortion, tone, tone.size());
        const int number = preset ? static_cast<int>(*preset) : -1;
        double difference = 0.0;
        for (size_t i = 0; i < tone.size(); ++i) {
            // ASSERT ends the test at the first bad sample instead of reporting thousands of them.
            ASSERT_TRUE(std::isfinite(output[i])) << "preset " << number;
            ASSERT_LT(std::fabs(output[i]), 1.5f) << "preset " << number;
            difference += std::fabs(output[i] - tone[i]);
        }
        // The mean change per sample must exceed 0.02, which a unit that merely passes its input
        // through would not reach.
        EXPECT_GT(difference / static_cast<double>(tone.size()), 0.02) << "preset " << number;
    }
}

TEST(AudioTimePitch, ToneStartsInStepWithItsSource) {
    auto timePitch = std::make_shared<TimePitchUnit>();
    timePitch->setPitch(700);
    const std::vector<float> output =
        renderThrough(timePitch, silence(0.5, kRate) + sine(440.0, 0.5, kRate), static_cast<size_t>(1.2 * kRate));
    // If no sample exceeds 0.1 the search ends at 1.2 seconds, which fails the onset check below.
    const auto onset = std::find_if(output.begin(), output.end(), [](float sample) { return std::fabs(sample) > 0.1f; });
    const double onsetSeconds = static_cast<double>(onset - output.begin()) / kRate;
    EXPECT_NEAR(onsetSeconds, 0.5, 0.02);
    // 700 cents above 440 Hz is about 659 Hz. The window lies well inside the tone, which lasts
    // from 0.5 to 1.0 seconds.
    EXPECT_NEAR(centsBetween(toneFrequency(output, kRate, 0.6, 0.9), 440.0), 700.0, 20.0);
}

TEST(AudioTimePitch, UnchangedPitchAndRatePassTheSoundThroughUntouched) {
    auto timePitch = std::make_shared<TimePitchUnit>();
    const std::vector<float> tone = sine(440.0, 0.3, kRate) + silence(0.1, kRate);
    EXPECT_EQ(renderThrough(timePitch, tone, tone.size()), tone);
}

TEST(AudioTimePitch, TempoAloneStillStretches) {
    auto timePitch = std::make_shared<TimePitchUnit>();
    timePitch->setRate(2.0f);
    const std::vector<float> output =
        renderThrough(timePitch, sine(440.0, 1.0, kRate) + silence(1.0, kRate), static_cast<size_t>(2.0 * kRate));
    // A second of tone at twice the tempo is over after about half a second, at its own pitch.
    EXPECT_GT(level(output, kRate, 0.1, 0.4), 0.2);
    // The stretch from 0.4 to 0.7 seconds is left unmeasured, so the tone may end a little late.
    EXPECT_LT(level(output, kRate, 0.7, 1.5), 0.01);
    EXPECT_NEAR(centsBetween(toneFrequency(output, kRate, 0.1, 0.4), 440.0), 0.0, 20.0);
}

}  // namespace
}  // namespace zanvio
