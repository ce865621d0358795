/*
 * Designs a low- or high-pass filter once and then filters one sample at a time, carrying two
 * state values from call to call. lowPass and highPass both go through design, which returns a
 * filter with zeroed state, while a default-constructed filter passes sound unchanged. Each
 * channel needs an instance of its own, since the state belongs to one continuous signal.
 */
#pragma once

#include <algorithm>
#include <cmath>
#include <numbers>

namespace zanvio {

// A second-order filter section with the audio-cookbook low- and high-pass designs
// (Butterworth Q), in transposed direct form II.
class AudioBiquad {
public:
    static AudioBiquad lowPass(double cutoff, double sampleRate) { return design(cutoff, sampleRate, false); }
    static AudioBiquad highPass(double cutoff, double sampleRate) { return design(cutoff, sampleRate, true); }

    float process(float input) {
        const float output = b0_ * input + state1_;
        // Uses state2_ from the previous sample, so this must run before the next line overwrites
        // it.
        state1_ = b1_ * input - a1_ * output + state2_;
        state2_ = b2_ * input - a2_ * output;
        return output;
    }

private:
    static constexpr double kButterworthQ = std::numbers::sqrt2 / 2.0;

    static AudioBiquad design(double cutoff, double sampleRate, bool high) {
        // Holds the cutoff below half the sample rate: 30000 Hz at a rate of 48000 becomes 21600.
        const double omega = 2.0 * std::numbers::pi * std::min(cutoff, 0.45 * sampleRate) / sampleRate;
        const double alpha = std::sin(omega) / (2.0 * kButterworthQ);
        const double cosine = std::cos(omega);
        const double a0 = 1.0 + alpha;
        const double side = high ? (1.0 + cosine) / 2.0 : (1.0 - cosine) / 2.0;
        AudioBiquad filter;
        filter.b0_ = static_cast<float>(side / a0);
        filter.b1_ = static_cast<float>((high ? -2.0 * side : 2.0 * side) / a0);
        filter.b2_ = filter.b0_;
        filter.a1_ = static_cast<float>(-2.0 * cosine / a0);
        filter.a2_ = static_cast<float>((1.0 - alpha) / a0);
        return filter;
    }

    float b0_ = 1.0f, b1_ = 0.0f, b2_ = 0.0f, a1_ = 0.0f, a2_ = 0.0f;
    float state1_ = 0.0f, state2_ = 0.0f;
};

}  // namespace zanvio
