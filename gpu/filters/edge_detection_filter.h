#pragma once

#include <memory>
#include <string>

#include "gpu/filter_group.h"
#include "gpu/filter_parameter.h"
#include "gpu/filters/neighbour_sampling_filter.h"

namespace zanvio {

// Edge detection in two passes: the picture turned into its luminance (Y = 0.2125 R + 0.7154 G
// + 0.0721 B in all three channels, alpha kept), then a 3 x 3 pass running the given whole-texel
// shader (the luminance picture has the pass's own size) with the uniforms `threshold` and
// `edgeStrength`.
class EdgeDetectionFilter : public FilterGroup {
public:
    explicit EdgeDetectionFilter(const std::string& neighbourShader);

    void setThreshold(double threshold) { threshold_.set(threshold); }
    double threshold() const { return threshold_.get(); }
    void setEdgeStrength(double strength) { edgeStrength_.set(strength); }
    double edgeStrength() const { return edgeStrength_.get(); }
    void setTexelWidth(double width) { edges_->setTexelWidth(width); }
    void setTexelHeight(double height) { edges_->setTexelHeight(height); }

    NeighbourSamplingFilter& edgePass() { return *edges_; }

private:
    std::shared_ptr<NeighbourSamplingFilter> edges_;
    FilterParameter<double> threshold_{*edges_, "threshold"};
    FilterParameter<double> edgeStrength_{*edges_, "edgeStrength", 1.0};
};

}  // namespace zanvio
