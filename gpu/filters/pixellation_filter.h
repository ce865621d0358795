#pragma once

#include <string>

#include "gpu/filter_parameter.h"
#include "gpu/shader_filter.h"

namespace zanvio {

// A base for cell-based looks: the shader gets `fractionalWidthOfPixel`, the cell width as a
// fraction of the frame width (never below one pixel), and `aspectRatio`, the input picture's
// height over its width in the input's own orientation.
class PixellationFilter : public ShaderFilter {
public:
    explicit PixellationFilter(const std::string& fragmentShader);

    void setFractionalWidthOfPixel(double width);
    double fractionalWidthOfPixel() const { return fractionalWidth_.get(); }

protected:
    void setupFilterForSize(ImageSize outputSize) override;

private:
    static double cellWidthForFrame(const ShaderFilter& filter, const double& fractionalWidth);

    FilterParameter<double> fractionalWidth_{*this, "fractionalWidthOfPixel", 0.0, cellWidthForFrame};
    int aspectUniform_;
};

}  // namespace zanvio
