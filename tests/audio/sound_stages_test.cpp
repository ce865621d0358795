/*
 * Tests the building blocks of time and pitch change: the resampler, the tempo stretcher, the
 * sample queue and the sine oscillator, then the time-pitch unit as a whole. The stages are driven
 * through runStage, which appends blocks to a stage's input queue, lets it produce into an output
 * queue and collects the result. The tests then compare length, onset, pitch and level with what
 * the step or stretch predicts.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "audio/audio_time_pitch.h"
#include "audio/resampler.h"
#include "audio/sine_oscillator.h"
#include "audio/tempo_stretcher.h"
#include "tests/support/audio_test_support.h"

namespace zanvio {
namespace {

using namespace audiotest;

constexpr double kRate = 48000.0;

// Feeds planar input through a stage in uneven blocks, as the time-pitch unit does, and returns
// every channel of what came out.
std::vector<std::vector<float>> runStage(SoundStage& stage, const std::vector<std::vector<float>>& input) {
    // The input needs at least one channel, and its channels must be equally long, since the first
    // one sets the length for them all.
    const auto channels = static_cast<uint32_t>(input.size());
    SampleQueue output;
    output.resize(channels, 1 << 16);
    std::vector<std::vector<float>> result(channels);
    std::vector<const float*> planes(channels);
    const size_t length = input[0].size();
    // Block sizes alternate between 257 and 1000 frames, so a stage that loses or repeats frames
    // at block borders shows up in the result.
    for (size_t start = 0, block = 257; start < length; start += block, block = block == 257 ? 1000 : 257) {
        const size_t count = std::min(block, length - start);
        for (uint32_t channel = 0; channel < channels; ++channel) {
            planes[channel] = input[channel].data() + start;
        }
        stage.input().append(planes.data(), count);
        stage.produce(output);
        for (uint32_t channel = 0; channel < channels; ++channel) {
            result[channel].insert(result[channel].end(), output.channel(channel), output.channel(channel) + output.frames());
        }
        // Emptying the queue gives the next block the full room again and keeps frames from being
        // collected twice.
        output.drop(output.frames());
    }
    // Nothing is flushed at the end: frames a stage still holds back are not returned, so the
    // length checks need a tolerance.
    return result;
}

std::vector<float> runMono(SoundStage& stage, const std::vector<float>& input) {
    return runStage(stage, {input})[0];
}

double onsetSeconds(const std::vector<float>& samples, double threshold = 0.1) {
    // Without a sample above the threshold the result is the full length in seconds.
    const auto onset = std::find_if(samples.begin(), samples.end(), [&](float sample) { return std::fabs(sample) > threshold; });
    return static_cast<double>(onset - samples.begin()) / kRate;
}

TEST(Resampler, MovesPitchAndLengthTogetherAndKeepsTheOnsetInStep) {
    // The step is the number of input frames passed per output frame. At 1.5, two seconds become
    // 1.33, the onset moves from 0.5 to 0.33 seconds and the pitch rises by about 702 cents.
    for (const double step : {std::exp2(1500.0 / 1200.0), 1.5, 0.75, std::exp2(-700.0 / 1200.0)}) {
        Resampler resampler(1, step, 1 << 16);
        const std::vector<float> input = silence(0.5, kRate) + sine(220.0, 1.5, kRate);
        const std::vector<float> output = runMono(resampler, input);
        // All but the kernel's last reach comes out.
        EXPECT_NEAR(static_cast<double>(output.size()), static_cast<double>(input.size()) / step, 20.0 / std::min(1.0, step))
            << step;
        EXPECT_NEAR(onsetSeconds(output), 0.5 / step, 0.002) << step;
        // The window is divided by the step too, so it covers the same part of the tone at any
        // speed.
        EXPECT_NEAR(centsBetween(toneFrequency(output, kRate, 0.6 / step, 1.9 / step), 220.0), 1200.0 * std::log2(step), 2.0)
            << step;
    }
}

TEST(Resampler, FiltersOutWhatTheFasterPlayCannotHold) {
    // Played twice as fast, 18 kHz would fold back to 12 kHz; the kernel removes it instead.
    Resampler resampler(1, 2.0, 1 << 16);
    const std::vector<float> output = runMono(resampler, sine(18000.0, 0.5, kRate));
    // One percent of the input's level means at least 40 dB of damping. The first 20 ms are
    // skipped because the tone's abrupt start is not a pure 18 kHz.
    EXPECT_LT(level(output, kRate, 0.02, 0.2), 0.01 * level(sine(18000.0, 0.5, kRate), kRate, 0.02, 0.2));
}

TEST(TempoStretcher, ChangesTheLengthButNotThePitch) {
    // The stretch is output length over input length, the inverse of a playing rate: 0.5 turns two
    // seconds into one, 2.4 into 4.8.
    for (const double stretch : {0.5, 0.8, 1.25, 2.4}) {
        TempoStretcher stretcher(1, kRate, stretch, 1 << 16);
        const std::vector<float> input = sine(220.0, 2.0, kRate);
        const std::vector<float> output = runMono(stretcher, input);
        // Every whole piece the input allows: within one piece plus the search of the full length.
        EXPECT_NEAR(static_cast<double>(output.size()) / kRate, 2.0 * stretch, 0.06 * std::max(1.0, stretch)) << stretch;
        EXPECT_NEAR(centsBetween(toneFrequency(output, kRate, 0.1, static_cast<double>(output.size()) / kRate - 0.1), 220.0),
                    0.0, 5.0)
            << stretch;
        // Pieces join where the tone continues: no step larger than the tone's own.
        double largestStep = 0.0;
        for (size_t frame = 1; frame < output.size(); ++frame) {
            largestStep = std::max(largestStep, static_cast<double>(std::fabs(output[frame] - output[frame - 1])));
        }
        // A sine of amplitude 0.5 at 220 Hz moves by at most about 0.0144 between frames. With 20
        // percent allowed on top the limit is about 0.0173, which a badly placed join would
        // exceed.
        EXPECT_LT(largestStep, 0.5 * 2.0 * M_PI * 220.0 / kRate * 1.2) << stretch;
    }
}

TEST(TempoStretcher, KeepsAVoicesTimingInStep) {
    TempoStretcher stretcher(1, kRate, 1.6, 1 << 16);
    const std::vector<float> output = runMono(stretcher, silence(0.5, kRate) + sine(300.0, 0.5, kRate));
    // The onset belongs at 0.8 seconds, and 12 ms is all it may stray, however the pieces were
    // chosen.
    EXPECT_NEAR(onsetSeconds(output), 0.5 * 1.6, 0.012);
}

TEST(TempoStretcher, KeepsTheChannelsTogether) {
    // The same pieces are taken from every channel, so a sound placed in both stays one sound.
    TempoStretcher stretcher(2, kRate, 1.3, 1 << 16);
    const std::vector<float> left = sine(180.0, 1.0, kRate) + sine(440.0, 0.5, kRate);
    std::vector<float> right = left;
    for (float& sample : right) {
        // Halving a float is exact at these levels, so the right channel stays half the left only
        // if both are cut and blended alike.
        sample *= 0.5f;
    }
    const auto output = runStage(stretcher, {left, right});
    // Must hold before the loop, which indexes both channels by the length of the first.
    ASSERT_EQ(output[0].size(), output[1].size());
    for (size_t frame = 0; frame < output[0].size(); ++frame) {
        ASSERT_FLOAT_EQ(output[1][frame], 0.5f * output[0][frame]) << frame;
    }
}

TEST(SampleQueue, KeepsTheOrderWhenItSlidesAndRefusesMoreThanItsRoom) {
    SampleQueue queue;
    queue.resize(1, 8);
    std::vector<float> taken(8);
    float* into[1] = {taken.data()};
    // Both counters run on across the rounds, so a frame lost, repeated or swapped in one round
    // also upsets the later ones.
    float next = 0.0f;
    float expected = 0.0f;
    // The counts add up to 24 frames, three times the queue's room, so the space of frames already
    // taken has to be reused. The last block fills the room completely.
    for (const size_t count : {5, 3, 6, 2, 8}) {
        std::vector<float> block(count);
        for (float& sample : block) {
            sample = next++;
        }
        const float* from[1] = {block.data()};
        queue.append(from, count);
        queue.take(into, count);
        for (size_t frame = 0; frame < count; ++frame) {
            EXPECT_EQ(taken[frame], expected++);
        }
        queue.appendSilence(1);  // one frame left behind forces the next block to slide
        queue.drop(1);
    }
    // The queue is empty here, so six frames fit. Three more would make nine in a room of eight
    // and must throw rather than be cut short.
    queue.appendSilence(6);
    EXPECT_THROW(queue.appendSilence(3), std::length_error);
}

TEST(SineOscillator, FollowsTheSineAndKeepsItsLevelForMinutes) {
    // The slowest sweep, a ring carrier, and the largest turn the distortion's carrier makes at 8 kHz.
    for (const double step : {0.4 / 44100.0, 260.0 / 48000.0, 440.0 / 8000.0}) {
        SineOscillator oscillator;
        double worstFirstSecond = 0.0;
        // Both start beyond reach, 2.0 above and 0.0 below any real peak, so the first measured
        // block replaces them.
        double lowestPeak = 2.0;
        double highestPeak = 0.0;
        for (int block = 0; block < 1000; ++block) {
            double peak = 0.0;
            for (int frame = 0; frame < 4096; ++frame) {
                const double value = oscillator.next(step);
                peak = std::max(peak, std::fabs(value));
                // The waveform is compared over the first 8192 frames only; after that just the
                // level is followed.
                if (block < 2) {
                    // The phase is worked out from the frame number, not summed up, so the
                    // reference gathers no drift of its own. Frame 0 expects sin(0), so next()
                    // must return the value before it moves on.
                    const double phase = step * (block * 4096.0 + frame);
                    worstFirstSecond = std::max(worstFirstSecond, std::fabs(value - std::sin(2.0 * M_PI * (phase - std::floor(phase)))));
                }
            }
            // Called once per 4096 frames, and the level limits below are checked at that spacing.
            // A longer gap would let more rounding error build up.
            oscillator.normalise();
            if (step * 4096.0 > 1.0) {  // a block holds a whole cycle, so its peak is the level
                lowestPeak = std::min(lowestPeak, peak);
                highestPeak = std::max(highestPeak, peak);
            }
        }
        EXPECT_LT(worstFirstSecond, 1e-4) << step;
        // The slowest step covers only about 0.04 of a cycle per block, so its peaks say nothing
        // about the level and are left out.
        if (step * 4096.0 > 1.0) {
            EXPECT_GT(lowestPeak, 0.999) << step;
            EXPECT_LT(highestPeak, 1.0 + 1e-9) << step;
        }
    }
}

TEST(AudioTimePitch, UnchangedSettingsPassTheSoundUntouched) {
    const std::vector<float> input = sine(440.0, 0.3, kRate) + silence(0.1, kRate);
    EXPECT_EQ(renderThrough(std::make_shared<TimePitchUnit>(), input, input.size()), input);
}

TEST(AudioTimePitch, RateAloneKeepsThePitchAndShortensTheSound) {
    auto timePitch = std::make_shared<TimePitchUnit>();
    timePitch->setRate(2.0f);
    const std::vector<float> output = renderThrough(timePitch, sine(220.0, 1.0, kRate) + silence(1.0, kRate), 2 * static_cast<size_t>(kRate));
    EXPECT_NEAR(centsBetween(toneFrequency(output, kRate, 0.1, 0.4), 220.0), 0.0, 10.0);
    // Measured close to the expected end at 0.5 seconds, so a tone that stops too early fails,
    // while the next check catches one that lasts too long.
    EXPECT_GT(level(output, kRate, 0.3, 0.45), 0.2);
    EXPECT_LT(level(output, kRate, 0.6, 2.0), 0.01);
}

}  // namespace
}  // namespace zanvio
