#pragma once

#include "gpu/two_pass_filter.h"

namespace zanvio {

// A separable Gaussian blur whose radius is the standard deviation in pixels; taps reach three
// deviations out, up to eight on each side. The program is made for the taps of the first radius:
// a later radius that needs more is cut to them (the weights still add up to one).
class GaussianBlurFilter : public TwoPassFilter {
public:
    explicit GaussianBlurFilter(double radiusInPixels = 2.0);

    void setBlurRadiusInPixels(double radius);
    double blurRadiusInPixels() const { return radius_; }

    // Taps on each side of the centre that a radius needs.
    static int tapsForRadius(double radius);

private:
    double radius_ = 0.0;
    int compiledTaps_ = 0;
};

}  // namespace zanvio
