#pragma once

#include <string>

#include "gpu/filters/paired_reads_blur.h"

namespace zanvio {

// A separable Gaussian blur whose radius is the standard deviation in pixels; taps reach three
// deviations out, up to eight on each side, leaving out those that weigh under a thousandth of
// the centre. The program is made for the taps of the first radius:
// a later radius that needs more is cut to them (the weights still add up to one).
class GaussianBlurFilter : public PairedReadsBlur {
public:
    explicit GaussianBlurFilter(double radiusInPixels = 2.0);

    void setBlurRadiusInPixels(double radius);
    double blurRadiusInPixels() const { return radius_; }

    // Taps on each side of the centre that a radius needs.
    static int tapsForRadius(double radius);

protected:
    // The second pass runs its own program on the vertical blur (see PairedReadsBlur).
    GaussianBlurFilter(double radiusInPixels, const std::string& secondVertex, const std::string& secondFragment);

private:
    double radius_ = 0.0;
    int compiledTaps_ = 0;
};

}  // namespace zanvio
