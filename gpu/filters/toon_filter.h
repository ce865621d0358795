#pragma once

#include "gpu/filter_parameter.h"
#include "gpu/filters/neighbour_sampling_filter.h"

namespace zanvio {

// A cartoon look: edges of the red channel whose Sobel magnitude reaches the threshold turn black;
// elsewhere each channel is posterised to the quantisation levels. It reads whole texels, as the
// stage after a blur of the same size does.
class ToonFilter : public NeighbourSamplingFilter {
public:
    ToonFilter();

    void setThreshold(double threshold) { threshold_.set(threshold); }
    double threshold() const { return threshold_.get(); }
    void setQuantizationLevels(double levels) { levels_.set(levels); }
    double quantizationLevels() const { return levels_.get(); }

private:
    FilterParameter<double> threshold_{*this, "threshold", 0.2};
    FilterParameter<double> levels_{*this, "quantizationLevels", 10.0};
};

}  // namespace zanvio
