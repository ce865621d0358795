#pragma once

#include <atomic>
#include <string>

#include "gpu/filter_parameter.h"
#include "gpu/shader_filter.h"

namespace zanvio {

// A single-input filter whose vertex stage hands the fragment shader the eight neighbours of each
// texel as the varyings leftTextureCoordinate, rightTextureCoordinate, topTextureCoordinate,
// bottomTextureCoordinate, topLeftTextureCoordinate, topRightTextureCoordinate,
// bottomLeftTextureCoordinate and bottomRightTextureCoordinate (one texel away in input texture
// space, left -x, top -y), besides textureCoordinate.
class NeighbourSamplingFilter : public ShaderFilter {
public:
    static const char* const kVertexShader;
    // What every fragment shader of this kind starts with: precision, the picture and the nine
    // coordinates.
    static const char* const kFragmentPrelude;
    // GLSL `vec2 redGradient()`: the vertical and horizontal edge strengths (h, v) of the red
    // channel over the 3x3 neighbourhood.
    static const char* const kRedGradient;

    explicit NeighbourSamplingFilter(const std::string& fragmentShader);

    // The neighbour step in input texture units. It follows the frame size (one texel) until set;
    // once set, it stays. The getters answer 0 while the step follows the frame.
    void setTexelWidth(double width);
    void setTexelHeight(double height);
    double texelWidth() const { return texelWidth_.get(); }
    double texelHeight() const { return texelHeight_.get(); }

protected:
    void setupFilterForSize(ImageSize outputSize) override;

private:
    FilterParameter<double> texelWidth_{*this, "texelWidth"};
    FilterParameter<double> texelHeight_{*this, "texelHeight"};
    // Read on the processing queue while the setters run on the caller's thread.
    std::atomic<bool> texelSizeFixed_{false};
};

}  // namespace zanvio
