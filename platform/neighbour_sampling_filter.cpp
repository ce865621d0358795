/*
 * Works out the coordinates of a texel's eight neighbours in the vertex stage, so that the
 * fragment shader given to the constructor can read a 3 by 3 block without computing positions per
 * pixel. The distance between samples follows the output size through setupFilterForSize() until a
 * caller sets a step by hand, after which size changes leave both steps alone.
 */
#include "platform/neighbour_sampling_filter.h"

#include "platform/rotation.h"

namespace zanvio {

// A fragment shader used with this program must declare the varyings it reads under exactly these
// names, or the two stages do not link.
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

NeighbourSamplingFilter::NeighbourSamplingFilter(const std::string& fragmentShader)
    : ShaderFilter(kVertexShader, fragmentShader),
      texelWidthUniform_(uniformLocation("texelWidth")),
      texelHeightUniform_(uniformLocation("texelHeight")) {}

// The flag covers both directions, so a caller who fixes the width should fix the height too;
// otherwise the height keeps the value it last had.
void NeighbourSamplingFilter::setTexelWidth(double width) {
    texelSizeFixed_ = true;
    texelWidth_ = width;
    setFloat(texelWidthUniform_, static_cast<float>(width));
}

void NeighbourSamplingFilter::setTexelHeight(double height) {
    texelSizeFixed_ = true;
    texelHeight_ = height;
    setFloat(texelHeightUniform_, static_cast<float>(height));
}

void NeighbourSamplingFilter::setupFilterForSize(ImageSize outputSize) {
    if (texelSizeFixed_) {
        return;
    }
    // The steps run along the input's axes, so a quarter turn swaps which output side they use.
    const bool turned = rotationSwapsWidthAndHeight(inputRotation());
    // For example, a 720 by 1280 output with a quarter turn gives across = 1280 and down = 720.
    const int across = turned ? outputSize.height : outputSize.width;
    const int down = turned ? outputSize.width : outputSize.height;
    // Texture coordinates run from 0 to 1, so one texel is 1 divided by the side, and both sides
    // must be above zero.
    setFloat(texelWidthUniform_, 1.0f / static_cast<float>(across));
    setFloat(texelHeightUniform_, 1.0f / static_cast<float>(down));
}

}  // namespace zanvio
