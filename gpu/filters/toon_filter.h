#pragma once

#include "gpu/filter_parameter.h"
#include "gpu/filters/gaussian_blur_filter.h"

namespace zanvio {

// A cartoon look on a Gaussian blur of one texel a side: edges of the blurred red channel whose
// Sobel magnitude reaches the threshold turn black; elsewhere each channel of the blurred picture
// is posterised to the quantisation levels. The blur's second pass draws the toon too, saving a
// pass: from five texels of each of three rows of the vertical blur it finishes the blur across
// for the texel and its eight neighbours, each rounded to the eight bits a pass of its own would
// store, so the picture is the one a blur followed by a toon pass gives but where a blurred texel
// comes out a level apart (llvmpipe's sums differ between the two programs on about one texel in
// 250). A later radius changes the weights of the one texel a side (see GaussianBlurFilter).
class SmoothToonFilter : public GaussianBlurFilter {
public:
    SmoothToonFilter();

    void setThreshold(double threshold) { threshold_.set(threshold); }
    double threshold() const { return threshold_.get(); }
    void setQuantizationLevels(double levels) { levels_.set(levels); }
    double quantizationLevels() const { return levels_.get(); }

private:
    FilterParameter<double> threshold_{secondPass(), "threshold", 0.2};
    FilterParameter<double> levels_{secondPass(), "quantizationLevels", 10.0};
};

}  // namespace zanvio
