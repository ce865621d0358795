#pragma once

#include "gpu/filters/neighbour_sampling_filter.h"

namespace zanvio {

// A cartoon look: edges of the red channel whose Sobel magnitude reaches the threshold turn black;
// elsewhere each channel is posterised to the quantisation levels.
class ToonFilter : public NeighbourSamplingFilter {
public:
    ToonFilter();

    void setThreshold(double threshold);
    double threshold() const { return threshold_; }
    void setQuantizationLevels(double levels);
    double quantizationLevels() const { return levels_; }

private:
    int thresholdUniform_;
    int levelsUniform_;
    double threshold_ = 0.0;
    double levels_ = 0.0;
};

}  // namespace zanvio
