#include "audio/resampler.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

namespace zanvio {
namespace {

// Fractional positions are rounded to 1/512 of a frame: the rounding noise stays near -80 dB
// for speech, and the kernel table stays small.
constexpr size_t kPhases = 512;
// Zero crossings of the sinc on each side at the full band: a steep enough cut for speech.
constexpr double kZeroCrossings = 6.0;
// Taps come in whole groups of this many (the last weights zero), summed side by side.
constexpr size_t kTapGroup = 8;

double sinc(double x) {
    return x == 0.0 ? 1.0 : std::sin(std::numbers::pi * x) / (std::numbers::pi * x);
}

double blackman(double x) {  // x from -1 to 1
    return std::fabs(x) >= 1.0 ? 0.0
                               : 0.42 + 0.5 * std::cos(std::numbers::pi * x) + 0.08 * std::cos(2.0 * std::numbers::pi * x);
}

}  // namespace

Resampler::Resampler(uint32_t channels, double step, size_t capacity) : step_(step) {
    if (!(step >= 0.125 && step <= 8.0)) {
        throw std::invalid_argument("resampling step out of range");
    }
    const double cutoff = std::min(1.0, 1.0 / step);
    half_ = static_cast<size_t>(std::ceil(kZeroCrossings / cutoff));
    taps_ = (2 * half_ + kTapGroup - 1) / kTapGroup * kTapGroup;
    kernel_.resize((kPhases + 1) * taps_);
    for (size_t phase = 0; phase <= kPhases; ++phase) {
        const double fraction = static_cast<double>(phase) / kPhases;
        for (size_t tap = 0; tap < taps_; ++tap) {
            // Tap t reads the frame (t - half + 1) frames after the one the position falls in.
            const double distance = static_cast<double>(tap) - static_cast<double>(half_) + 1.0 - fraction;
            kernel_[phase * taps_ + tap] = tap < 2 * half_ ? static_cast<float>(cutoff * sinc(cutoff * distance) *
                                                                                blackman(distance / static_cast<double>(half_)))
                                                           : 0.0f;
        }
    }
    input_.resize(channels, capacity + taps_);
    // Silence before the first frame lets the kernel read its left side from the start.
    input_.appendSilence(half_ - 1);
    position_ = static_cast<double>(half_ - 1);
}

float Resampler::read(const float* samples, double position) const {
    const auto frame = static_cast<size_t>(position);
    const auto phase = static_cast<size_t>(std::lround((position - static_cast<double>(frame)) * kPhases));
    const float* weights = kernel_.data() + phase * taps_;
    const float* source = samples + frame - (half_ - 1);
    float sums[kTapGroup] = {};
    for (size_t group = 0; group < taps_; group += kTapGroup) {
        for (size_t tap = 0; tap < kTapGroup; ++tap) {
            sums[tap] += source[group + tap] * weights[group + tap];
        }
    }
    float sum = 0.0f;
    for (const float part : sums) {
        sum += part;
    }
    return sum;
}

void Resampler::produce(SampleQueue& output) {
    const size_t available = input_.frames();
    size_t count = 0;
    // The last tap reads this many frames after the one the position falls in.
    const size_t right = taps_ - half_;
    while (count < output.room() &&
           static_cast<size_t>(position_ + static_cast<double>(count) * step_) + right < available) {
        ++count;
    }
    if (count == 0) {
        return;
    }
    output.extend(count);
    for (uint32_t channel = 0; channel < input_.channelCount(); ++channel) {
        const float* samples = input_.channel(channel);
        float* target = output.back(channel, count);
        for (size_t frame = 0; frame < count; ++frame) {
            target[frame] = read(samples, position_ + static_cast<double>(frame) * step_);
        }
    }
    position_ += static_cast<double>(count) * step_;
    const size_t consumed = static_cast<size_t>(position_) - (half_ - 1);
    input_.drop(consumed);
    position_ -= static_cast<double>(consumed);
}

}  // namespace zanvio
