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
constexpr double kZeroCrossings = 8.0;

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
    taps_ = 2 * half_;
    kernel_.resize((kPhases + 1) * taps_);
    for (size_t phase = 0; phase <= kPhases; ++phase) {
        const double fraction = static_cast<double>(phase) / kPhases;
        for (size_t tap = 0; tap < taps_; ++tap) {
            // Tap t reads the frame (t - half + 1) frames after the one the position falls in.
            const double distance = static_cast<double>(tap) - static_cast<double>(half_) + 1.0 - fraction;
            kernel_[phase * taps_ + tap] = static_cast<float>(
                cutoff * sinc(cutoff * distance) * blackman(distance / static_cast<double>(half_)));
        }
    }
    input_.resize(channels, capacity + half_);
    // Silence before the first frame lets the kernel read its left side from the start.
    input_.appendSilence(half_ - 1);
    position_ = static_cast<double>(half_ - 1);
}

float Resampler::read(const float* samples, double position) const {
    const auto frame = static_cast<size_t>(position);
    const auto phase = static_cast<size_t>(std::lround((position - static_cast<double>(frame)) * kPhases));
    const float* weights = kernel_.data() + phase * taps_;
    const float* source = samples + frame - (half_ - 1);
    float sums[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    for (size_t tap = 0; tap < taps_; tap += 2) {
        sums[tap % 4] += source[tap] * weights[tap];
        sums[tap % 4 + 1] += source[tap + 1] * weights[tap + 1];
    }
    return (sums[0] + sums[2]) + (sums[1] + sums[3]);
}

void Resampler::produce(SampleQueue& output) {
    const size_t available = input_.frames();
    size_t count = 0;
    while (count < output.room() &&
           static_cast<size_t>(position_ + static_cast<double>(count) * step_) + half_ < available) {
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
