/*
 * Smooths one value in two stages: its speed first, at a fixed cutoff, then the value itself at a
 * cutoff raised by that smoothed speed.
 */
#include "face/one_euro_filter.h"

#include <cmath>
#include <numbers>

namespace zanvio {
namespace {

// The weight of a new sample in an exponential smoother with this cutoff, interval seconds on.
double newSampleWeight(double cutoff, double interval) {
    const double timeConstant = 1.0 / (2.0 * std::numbers::pi * cutoff);
    // With a cutoff of 1 Hz and samples 0.1 seconds apart, the time constant is about 0.159 and
    // the weight about 0.39.
    return 1.0 / (1.0 + timeConstant / interval);
}

}  // namespace

void OneEuroFilter::reset(double value, double seconds) {
    started_ = true;
    value_ = value;
    speed_ = 0.0;
    seconds_ = seconds;
}

double OneEuroFilter::filter(double value, double seconds) {
    if (!started_) {
        reset(value, seconds);
        return value_;
    }
    const double interval = seconds - seconds_;
    // This also keeps a zero interval out of the division below.
    if (interval <= 0.0) {
        return value_;
    }
    const double speed = (value - value_) / interval;
    speed_ += newSampleWeight(settings_.speedCutoff, interval) * (speed - speed_);
    const double cutoff = settings_.minimumCutoff + settings_.speedWeight * std::abs(speed_);
    value_ += newSampleWeight(cutoff, interval) * (value - value_);
    seconds_ = seconds;
    return value_;
}

}  // namespace zanvio
