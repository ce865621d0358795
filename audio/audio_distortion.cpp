/*
 * Sends every sample through a fixed chain of stages, set up by a recipe in which zero turns most
 * stages off. prepare turns the recipe's times and frequencies into delays and filters, and
 * process then works out the block's gains once and calls processSample for each sample. All
 * running state is kept per channel, so channels do not disturb each other.
 */
#include "audio/audio_distortion.h"

#include <algorithm>
#include <cmath>

namespace zanvio {
namespace {

using Recipe = DistortionUnit::Recipe;

Recipe recipeOf(std::optional<DistortionPreset> preset) {
    Recipe recipe;
    if (!preset) {
        recipe.decimation = 2;
        recipe.driveDecibels = 12.0f;
        return recipe;
    }
    switch (*preset) {
    case DistortionPreset::multiBrokenSpeaker:
        recipe.decimation = 4;
        recipe.bits = 5.0f;
        recipe.lowCut = 500.0f;
        recipe.highCut = 2800.0f;
        recipe.crackle = 0.25f;
        recipe.driveDecibels = 20.0f;
        break;
    case DistortionPreset::multiEcho1:
        // Everything not named keeps its default, so there is no decimation, 0 dB of drive and no
        // feedback: each tap repeats a sound once.
        recipe = Recipe{.echoTimes = {0.08f, 0.16f, 0.24f, 0.32f}, .echoGains = {0.55f, 0.40f, 0.28f, 0.18f}};
        break;
    case DistortionPreset::multiEcho2:
        recipe = Recipe{.echoTimes = {0.021f, 0.043f, 0.067f, 0.089f}, .echoGains = {0.70f, 0.55f, 0.40f, 0.30f}};
        break;
    case DistortionPreset::speechAlienChatter:
        recipe.bits = 8.0f;
        recipe.ringFrequency = 260.0f;
        recipe.ringSweepDepth = 180.0f;
        recipe.ringSweepRate = 7.0f;
        recipe.driveDecibels = 6.0f;
        break;
    case DistortionPreset::speechRadioTower:
        recipe.decimation = 2;
        recipe.lowCut = 400.0f;
        recipe.highCut = 3200.0f;
        recipe.crackle = 0.35f;
        recipe.driveDecibels = 14.0f;
        break;
    case DistortionPreset::speechWaves:
        recipe.ringFrequency = 95.0f;
        recipe.ringSweepDepth = 35.0f;
        recipe.ringSweepRate = 0.4f;
        recipe.echoTimes[0] = 0.007f;
        recipe.echoGains[0] = 1.0f;
        // The single tap has gain 1, so each trip round the loop scales by 0.6 and the ringing
        // dies away. At 48000 Hz the delay is 336 samples, which rings near 143 Hz.
        recipe.echoFeedback = 0.6f;
        recipe.driveDecibels = 6.0f;
        break;
    }
    return recipe;
}

constexpr size_t kTaps = 4;

// tanh through its [7/6] Padé approximant, within 1e-4 of it and joined to +-1 where they meet:
// the clipper's curve at a fraction of a library call's cost.
float softClip(float x) {
    // Past this point the fraction would keep growing with x instead of levelling off, so the
    // limit is applied by hand.
    if (std::fabs(x) >= 4.97f) {
        return std::copysign(1.0f, x);
    }
    const float squared = x * x;
    return x * (135135.0f + squared * (17325.0f + squared * (378.0f + squared))) /
           (135135.0f + squared * (62370.0f + squared * (3150.0f + squared * 28.0f)));
}

}  // namespace

DistortionUnit::DistortionUnit() : recipe_(recipeOf(std::nullopt)) {}

void DistortionUnit::loadFactoryPreset(DistortionPreset preset) {
    preset_ = preset;
    // Echo delays and filters still follow the earlier recipe until prepare runs, so load a preset
    // before preparing.
    recipe_ = recipeOf(preset);
}

void DistortionUnit::setPreGain(float decibels) {
    preGain_ = std::clamp(decibels, -80.0f, 20.0f);
}

void DistortionUnit::setWetDryMix(float percent) {
    wetDryMix_ = std::clamp(percent, 0.0f, 100.0f);
}

void DistortionUnit::prepare(const AudioFormat& format, uint32_t maxFrames) {
    (void)maxFrames;
    sampleRate_ = format.sampleRate;
    size_t longestEcho = 1;
    for (size_t tap = 0; tap < kTaps; ++tap) {
        // 0.08 s at 48000 Hz becomes 3840 samples. An unused tap becomes 0, which processSample
        // skips.
        echoDelays_[tap] = static_cast<size_t>(std::lround(recipe_.echoTimes[tap] * sampleRate_));
        longestEcho = std::max(longestEcho, echoDelays_[tap]);
    }
    // Fresh states drop old echo tails and filter memory. A cut left at 0 Hz keeps the default
    // filter, which changes nothing.
    channels_.assign(format.channelCount, ChannelState());
    for (ChannelState& state : channels_) {
        state.echoes.resize(longestEcho + 1);
        if (recipe_.lowCut > 0.0f) {
            state.lowCut = AudioBiquad::highPass(recipe_.lowCut, sampleRate_);
        }
        if (recipe_.highCut > 0.0f) {
            state.highCut = AudioBiquad::lowPass(recipe_.highCut, sampleRate_);
        }
    }
}

float DistortionUnit::processSample(ChannelState& state, float input, const Gains& gains) const {
    const Recipe& recipe = recipe_;
    float x = input;

    // Decimation: hold samples, then round them to a coarse grid.
    if (state.holdCount == 0) {
        // With a decimation of 4, samples 0, 4 and 8 are taken and each is repeated until the
        // next; with 1, every sample is taken.
        state.held = x;
    }
    if (++state.holdCount == recipe.decimation) {
        state.holdCount = 0;
    }
    x = state.held;
    if (recipe.bits > 0.0f) {
        // 5 bits give 16 steps per unit, so 0.3 becomes 5/16, or 0.3125.
        x = std::round(x * gains.steps) / gains.steps;
    }

    if (recipe.ringFrequency > 0.0f) {
        // A carrier of 260 Hz with a depth of 180 moves between 80 and 440 Hz.
        const double frequency = recipe.ringFrequency + recipe.ringSweepDepth * state.sweep.next(recipe.ringSweepRate / sampleRate_);
        x *= static_cast<float>(state.ring.next(frequency / sampleRate_));
    }

    float echoes = 0.0f;
    for (size_t tap = 0; tap < kTaps; ++tap) {
        if (echoDelays_[tap] > 0) {
            echoes += recipe.echoGains[tap] * state.echoes.read(echoDelays_[tap]);
        }
    }
    // Written after the taps are read, so delays count from the previous sample. What is fed back
    // is the sum of taps already scaled by their gains.
    state.echoes.write(x + recipe.echoFeedback * echoes);
    x += echoes;

    x = state.highCut.process(state.lowCut.process(x));

    if (recipe.crackle > 0.0f) {
        // Sparse spikes whose strength follows the voice, so pauses stay quiet.
        state.envelope += 0.002f * (std::fabs(x) - state.envelope);
        // This xorshift generator never reaches zero from a nonzero seed; at zero it would stay
        // stuck. Channels share the same starting seed, so they draw the same noise sequence.
        state.noise ^= state.noise << 13;
        state.noise ^= state.noise >> 17;
        state.noise ^= state.noise << 5;
        const float white = static_cast<float>(state.noise) / 2147483648.0f - 1.0f;
        // The fifth power keeps the sign but shrinks all but the largest values: 0.5 becomes 0.03
        // while 0.9 becomes 0.59.
        const float spike = white * white * white * white * white;
        x += recipe.crackle * 2.0f * state.envelope * spike;
    }

    // Soft clipper; the square-root make-up keeps a heavy drive from simply getting louder.
    return softClip(gains.drive * x) * gains.makeUp;
}

void DistortionUnit::process(AudioBuffer& buffer, uint32_t frames) {
    const float preGain = std::pow(10.0f, preGain_ / 20.0f);
    const float drive = std::pow(10.0f, recipe_.driveDecibels / 20.0f);
    // A drive of 20 dB is a factor of 10, with a make-up of about 0.32. When bits is 0 the step
    // count is 0.5, but processSample then skips the rounding.
    const Gains gains{drive, 1.0f / std::sqrt(drive), std::exp2(recipe_.bits - 1.0f)};
    for (uint32_t channel = 0; channel < channels_.size(); ++channel) {
        ChannelState& state = channels_[channel];
        float* samples = buffer.channel(channel);
        for (uint32_t frame = 0; frame < frames; ++frame) {
            // The dry side is the untouched input, so the pre-gain changes only the processed
            // share.
            samples[frame] = blendWetDry(samples[frame], processSample(state, preGain * samples[frame], gains), wetDryMix_);
        }
        state.ring.normalise();
        state.sweep.normalise();
    }
}

}  // namespace zanvio
