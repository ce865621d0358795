#pragma once

#include <atomic>
#include <string>

#include "gpu/filter_parameter.h"
#include "gpu/shader_filter.h"

namespace zanvio {

// A single-input filter that reads each texel's neighbours, one step away in input texture space
// (left -x, top -y). It comes in two forms:
// - interpolated reads: the vertex stage hands the fragment shader the eight neighbours as the
//   varyings leftTextureCoordinate, rightTextureCoordinate, topTextureCoordinate,
//   bottomTextureCoordinate, topLeftTextureCoordinate, topRightTextureCoordinate,
//   bottomLeftTextureCoordinate and bottomRightTextureCoordinate, besides textureCoordinate;
// - whole texels: the fragment shader fetches the texel its coordinate falls in and those whole
//   steps away, without filtering. On a software rasteriser a fetch costs a fraction of a
//   filtered read. The picture is the same wherever the input has the output's size (a pass
//   inside a group); a pass that scales its input takes the nearest texel.
class NeighbourSamplingFilter : public ShaderFilter {
public:
    enum class Reads { interpolated, wholeTexels };

    static const char* const kVertexShader;
    // The whole-texel form's vertex stage (GLSL ES 3.00): the quad and textureCoordinate.
    static const char* const kTexelVertexShader;
    // What every interpolated fragment shader starts with: precision, the picture and the nine
    // coordinates.
    static const char* const kFragmentPrelude;
    // What every whole-texel fragment shader starts with (GLSL ES 3.00): precision, the picture,
    // textureCoordinate, the output `fragmentColour` and `vec4 neighbour(int across, int down)`,
    // the texel that many steps away, clamped to the picture.
    static const char* const kTexelFragmentPrelude;
    // GLSL `vec2 redGradient()` for whole-texel shaders: the vertical and horizontal edge
    // strengths (h, v) of the red channel over the 3x3 neighbourhood.
    static const char* const kRedGradient;

    explicit NeighbourSamplingFilter(const std::string& fragmentShader, Reads reads = Reads::interpolated);

    // The neighbour step in input texture units. It follows the frame size (one texel) until set;
    // once set, it stays (whole-texel reads round it to whole texels). The getters answer 0 while
    // the step follows the frame.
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
