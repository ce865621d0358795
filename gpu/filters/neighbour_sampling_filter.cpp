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

const char* const NeighbourSamplingFilter::kRedGradient = R"(
vec2 redGradient() {
    float tl = texture2D(inputImageTexture, topLeftTextureCoordinate).r;
    float top = texture2D(inputImageTexture, topTextureCoordinate).r;
    float tr = texture2D(inputImageTexture, topRightTextureCoordinate).r;
    float left = texture2D(inputImageTexture, leftTextureCoordinate).r;
    float right = texture2D(inputImageTexture, rightTextureCoordinate).r;
    float bl = texture2D(inputImageTexture, bottomLeftTextureCoordinate).r;
    float bottom = texture2D(inputImageTexture, bottomTextureCoordinate).r;
    float br = texture2D(inputImageTexture, bottomRightTextureCoordinate).r;
    float h = -tl - 2.0 * top - tr + bl + 2.0 * bottom + br;
    float v = -bl - 2.0 * left - tl + br + 2.0 * right + tr;
    return vec2(h, v);
}
)";

NeighbourSamplingFilter::NeighbourSamplingFilter(const std::string& fragmentShader)
    : ShaderFilter(kVertexShader, fragmentShader) {}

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
    const int across = turned ? outputSize.height : outputSize.width;
    const int down = turned ? outputSize.width : outputSize.height;
    setFloat(texelWidth_.location(), 1.0f / static_cast<float>(across));
    setFloat(texelHeight_.location(), 1.0f / static_cast<float>(down));
}

}  // namespace zanvio
