#pragma once

#include <string>

#include "gpu/two_pass_filter.h"

namespace zanvio {

// A separable Gaussian blur whose radius is the standard deviation in pixels; taps reach three
// deviations out, up to eight on each side, leaving out those that weigh under a thousandth of
// the centre. The program is made for the taps of the first radius:
// a later radius that needs more is cut to them (the weights still add up to one).
class GaussianBlurFilter : public TwoPassFilter {
public:
    // The program of a pass that reads the centre and `pairs` pairs of reads either side along the
    // pass's axis, with the uniforms centreWeight, pairOffsetN (in texel steps) and pairWeightN.
    // A linear-filtered read between two texels, placed by their weights, gives their weighted
    // sum, so a read can carry two texels.
    static const char* const kPairedReadsVertexShader;
    static std::string pairedReadsFragmentShader(int pairs);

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
