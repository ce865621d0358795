#pragma once

#include "platform/two_pass_filter.h"

namespace zanvio {

// A separable Gaussian blur whose radius is the standard deviation in pixels; taps reach three
// deviations out, up to eight on each side.
class GaussianBlurFilter : public TwoPassFilter {
public:
    explicit GaussianBlurFilter(double radiusInPixels = 2.0);

    void setBlurRadiusInPixels(double radius);
    double blurRadiusInPixels() const { return radius_; }

private:
    double radius_ = 0.0;
};

}  // namespace zanvio
