#include <gtest/gtest.h>

#include "audio/audio_resampler.h"
#include "audio/audio_time_pitch.h"
#include "tests/support/audio_test_support.h"

namespace zanvio {
namespace {

using namespace audiotest;

constexpr double kRate = 48000.0;

// Seconds until the first sample louder than a tenth.
double onsetSeconds(const std::vector<float>& samples) {
    const auto onset = std::find_if(samples.begin(), samples.end(), [](float sample) { return std::fabs(sample) > 0.1f; });
    return static_cast<double>(onset - samples.begin()) / kRate;
}

// Resamples a signal (silence after its end), asking for blocks of an uneven size.
std::vector<float> resample(const std::vector<float>& input, double ratio, double outputSeconds) {
    size_t position = 0;
    AudioResampler resampler(AudioFormat{kRate, 1}, ratio, 4096, [&](AudioBuffer& buffer, uint32_t frames) {
        for (uint32_t frame = 0; frame < frames; ++frame, ++position) {
            buffer.channel(0)[frame] = position < input.size() ? input[position] : 0.0f;
        }
        return AudioRenderStatus::success;
    });
    AudioBuffer block(AudioFormat{kRate, 1}, 4096);
    std::vector<float> output;
    while (static_cast<double>(output.size()) < outputSeconds * kRate) {
        EXPECT_EQ(resampler.render(block, 1000), AudioRenderStatus::success);
        output.insert(output.end(), block.channel(0), block.channel(0) + 1000);
    }
    return output;
}

TEST(AudioResampler, ShiftsPitchAndLengthByItsRatioInStepWithTheSource) {
    for (const double ratio : {0.5, std::exp2(-700.0 / 1200.0), std::exp2(1500.0 / 1200.0), 2.0}) {
        const std::vector<float> output = resample(silence(0.25, kRate) + sine(440.0, 0.5, kRate), ratio, 1.6);
        // The tone starts after 0.25 s of input, so after 0.25 / ratio s of output.
        EXPECT_NEAR(onsetSeconds(output), 0.25 / ratio, 0.002) << ratio;
        const double middle = 0.5 / ratio;
        EXPECT_NEAR(centsBetween(toneFrequency(output, kRate, middle - 0.1 / ratio, middle + 0.1 / ratio), 440.0),
                    1200.0 * std::log2(ratio), 5.0)
            << ratio;
        EXPECT_NEAR(level(output, kRate, middle - 0.1 / ratio, middle + 0.1 / ratio), 0.5 / std::sqrt(2.0), 0.01)
            << ratio;
    }
}

TEST(AudioResampler, PassesOnTheSourcesFailure) {
    AudioResampler resampler(AudioFormat{kRate, 1}, 1.5, 4096,
                             [](AudioBuffer&, uint32_t) { return AudioRenderStatus::insufficientDataFromInputNode; });
    AudioBuffer block(AudioFormat{kRate, 1}, 4096);
    EXPECT_EQ(resampler.render(block, 512), AudioRenderStatus::insufficientDataFromInputNode);
}

struct Shift {
    float cents;
    float rate;
};

// Pitch up resamples before the stretch and pitch down after it: both orders keep the tone in
// step and shift it by its cents, with or without a tempo change (an octave up at twice the
// tempo needs no stretch).
TEST(AudioTimePitch, BothOrdersKeepTheToneInStepAndShiftItByItsCents) {
    for (const Shift shift : {Shift{-1200, 1.0f}, Shift{-700, 1.0f}, Shift{1500, 1.0f}, Shift{1000, 1.2f}, Shift{1200, 2.0f}}) {
        auto timePitch = std::make_shared<TimePitchUnit>();
        timePitch->setPitch(shift.cents);
        timePitch->setRate(shift.rate);
        const std::vector<float> output = renderThrough(
            timePitch, silence(0.5, kRate) + sine(330.0, 0.6, kRate), static_cast<size_t>(2.0 * kRate));
        const double toneStart = 0.5 / shift.rate;
        const double toneEnd = 1.1 / shift.rate;
        const double quarter = (toneEnd - toneStart) / 4.0;
        EXPECT_NEAR(onsetSeconds(output), toneStart, 0.02) << shift.cents;
        EXPECT_NEAR(centsBetween(toneFrequency(output, kRate, toneStart + quarter, toneEnd - quarter), 330.0),
                    shift.cents, 20.0)
            << shift.cents;
        EXPECT_LT(level(output, kRate, toneEnd + 0.15, 2.0), 0.01) << shift.cents;
    }
}

}  // namespace
}  // namespace zanvio
