#pragma once

#include <numbers>

namespace zanvio {

// A sine wave made by turning a unit vector a little each sample: short polynomials for the
// turn instead of a sine call per sample. For steps up to 1/12 cycle the phase drifts by less
// than 1e-8 of a cycle a step, which a carrier never shows.
class SineOscillator {
public:
    // The sine of the current phase; the phase then moves on by step cycles.
    double next(double step) {
        const double value = sine_;
        const double angle = 2.0 * std::numbers::pi * step;
        const double squared = angle * angle;
        const double turnCosine = 1.0 - squared / 2.0 * (1.0 - squared / 12.0 * (1.0 - squared / 30.0));
        const double turnSine = angle * (1.0 - squared / 6.0 * (1.0 - squared / 20.0 * (1.0 - squared / 42.0)));
        const double cosine = cosine_ * turnCosine - sine_ * turnSine;
        sine_ = sine_ * turnCosine + cosine_ * turnSine;
        cosine_ = cosine;
        return value;
    }

    // Pulls the vector back to unit length against rounding drift; once a block is plenty.
    void normalise();

private:
    double sine_ = 0.0;
    double cosine_ = 1.0;
};

}  // namespace zanvio
