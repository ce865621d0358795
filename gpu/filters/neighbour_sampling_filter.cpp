/*
 * Gives fragment shaders the eight neighbours of each pixel in one of two ways: coordinates worked
 * out per vertex and interpolated, or exact texel fetches by integer offset. A subclass or caller
 * supplies a fragment shader that starts with the matching prelude, and the constructor pairs it
 * with the vertex shader of the same kind. Both ways take their step from the uniforms texelWidth
 * and texelHeight, which follow the output size until a caller sets either one.
 */
#include "gpu/filters/neighbour_sampling_filter.h"

#include "gpu/rotation.h"

namespace zanvio {

const char* const NeighbourSamplingFilter::kVertexShader = R"(
attribute vec4 position;
attribute vec4 inputTextureCoordinate;
uniform highp float texelWidth;
uniform highp float texelHeight;
varying highp vec2 textureCoordinate;
varying highp vec2 leftTextureCoordinate;
varying highp vec2 rightTextureCoordinate;
varying highp vec2 topTextureCoordinate;
varying highp vec2 bottomTextureCoordinate;
varying highp vec2 topLeftTextureCoordinate;
varying highp vec2 topRightTextureCoordinate;
varying highp vec2 bottomLeftTextureCoordinate;
varying highp vec2 bottomRightTextureCoordinate;
void main() {
    gl_Position = position;
    vec2 across = vec2(texelWidth, 0.0);
    vec2 down = vec2(0.0, texelHeight);
    textureCoordinate = inputTextureCoordinate.xy;
    leftTextureCoordinate = textureCoordinate - across;
    rightTextureCoordinate = textureCoordinate + across;
    topTextureCoordinate = textureCoordinate - down;
    bottomTextureCoordinate = textureCoordinate + down;
    topLeftTextureCoordinate = textureCoordinate - across - down;
    topRightTextureCoordinate = textureCoordinate + across - down;
    bottomLeftTextureCoordinate = textureCoordinate - across + down;
    bottomRightTextureCoordinate = textureCoordinate + across + down;
}
)";

// Has to declare the same varyings as kVertexShader, or the two will not link.
const char* const NeighbourSamplingFilter::kFragmentPrelude = R"(
precision highp float;
uniform sampler2D inputImageTexture;
varying highp vec2 textureCoordinate;
varying highp vec2 leftTextureCoordinate;
varying highp vec2 rightTextureCoordinate;
varying highp vec2 topTextureCoordinate;
varying highp vec2 bottomTextureCoordinate;
varying highp vec2 topLeftTextureCoordinate;
varying highp vec2 topRightTextureCoordinate;
varying highp vec2 bottomLeftTextureCoordinate;
varying highp vec2 bottomRightTextureCoordinate;
)";

// The version directive must be the very first text of the shader, so this prelude goes before
// everything else. The step is rounded to whole texels: 1/320 on a picture 640 wide moves 2
// texels, and under half a texel it becomes 0, the centre itself. Clamping repeats the border
// texels outside the picture.
const char* const NeighbourSamplingFilter::kTexelFragmentPrelude = R"(#version 300 es
precision highp float;
uniform sampler2D inputImageTexture;
uniform highp float texelWidth;
uniform highp float texelHeight;
in highp vec2 textureCoordinate;
out vec4 fragmentColour;
vec4 neighbour(int across, int down) {
    ivec2 size = textureSize(inputImageTexture, 0);
    ivec2 steps = ivec2(round(vec2(texelWidth, texelHeight) * vec2(size)));
    ivec2 texel = ivec2(textureCoordinate * vec2(size)) + ivec2(across, down) * steps;
    return texelFetch(inputImageTexture, clamp(texel, ivec2(0), size - 1), 0);
}
)";

// Goes after kTexelFragmentPrelude, whose neighbour() it calls. The first component is the bottom
// row minus the top, the second the right column minus the left, weighted 1, 2, 1: a step from 0
// on the left to 1 on the right gives (0, 4).
const char* const NeighbourSamplingFilter::kRedGradient = R"(
vec2 redGradient() {
    float tl = neighbour(-1, -1).r;
    float top = neighbour(0, -1).r;
    float tr = neighbour(1, -1).r;
    float left = neighbour(-1, 0).r;
    float right = neighbour(1, 0).r;
    float bl = neighbour(-1, 1).r;
    float bottom = neighbour(0, 1).r;
    float br = neighbour(1, 1).r;
    float h = -tl - 2.0 * top - tr + bl + 2.0 * bottom + br;
    float v = -bl - 2.0 * left - tl + br + 2.0 * right + tr;
    return vec2(h, v);
}
)";

const char* const NeighbourSamplingFilter::kTexelVertexShader = R"(#version 300 es
in vec4 position;
in vec4 inputTextureCoordinate;
out highp vec2 textureCoordinate;
void main() {
    gl_Position = position;
    textureCoordinate = inputTextureCoordinate.xy;
}
)";

NeighbourSamplingFilter::NeighbourSamplingFilter(const std::string& fragmentShader, Reads reads)
    : ShaderFilter(reads == Reads::wholeTexels ? kTexelVertexShader : kVertexShader, fragmentShader) {}

// Setting one side ends the automatic sizing of both; the other keeps its last uploaded value.
void NeighbourSamplingFilter::setTexelWidth(double width) {
    texelSizeFixed_ = true;
    texelWidth_.set(width);
}

void NeighbourSamplingFilter::setTexelHeight(double height) {
    texelSizeFixed_ = true;
    texelHeight_.set(height);
}

void NeighbourSamplingFilter::setupFilterForSize(ImageSize outputSize) {
    if (texelSizeFixed_) {
        return;
    }
    // The steps run along the input's axes, so a quarter turn swaps which output side they use.
    const bool turned = rotationSwapsWidthAndHeight(inputRotation());
    // A 480x640 output after a quarter turn has an input 640 across, so texelWidth becomes 1/640.
    const int across = turned ? outputSize.height : outputSize.width;
    const int down = turned ? outputSize.width : outputSize.height;
    // Uploaded past the stored value, which keeps holding only what a caller set.
    setFloat(texelWidth_.location(), 1.0f / static_cast<float>(across));
    setFloat(texelHeight_.location(), 1.0f / static_cast<float>(down));
}

}  // namespace zanvio
