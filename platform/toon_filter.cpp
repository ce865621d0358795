/*
 * Gives the picture a cartoon look by flattening its colours to a few levels and painting strong
 * edges black. The base class supplies the neighbour coordinates the shader samples, and this
 * class adds two uniforms, the edge threshold and the number of colour levels.
 */
#include "platform/toon_filter.h"

namespace zanvio {
namespace {

// The edge test is a Sobel operator on the red channel alone. An upright edge where red goes from
// 0 to 0.1 gives v = 0.4 and h = 0, which is above a threshold of 0.2, so the pixel turns black.
// Colours round to the nearest level: with 10 levels, 0.47 becomes floor(5.2) / 10 = 0.5.
constexpr const char* kToonShader = R"(
precision highp float;
uniform sampler2D inputImageTexture;
uniform highp float threshold;
uniform highp float quantizationLevels;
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
    vec4 colour = texture2D(inputImageTexture, textureCoordinate);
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
    float magnitude = length(vec2(h, v));
    vec3 posterised = floor(colour.rgb * quantizationLevels + 0.5) / quantizationLevels;
    gl_FragColor = vec4(posterised * (1.0 - step(threshold, magnitude)), colour.a);
}
)";

}  // namespace

ToonFilter::ToonFilter()
    : NeighbourSamplingFilter(kToonShader),
      thresholdUniform_(uniformLocation("threshold")),
      levelsUniform_(uniformLocation("quantizationLevels")) {
    // Uniforms start at zero, which would make every pixel count as an edge and divide by zero
    // levels, so both are set before the first draw.
    setThreshold(0.2);
    setQuantizationLevels(10.0);
}

void ToonFilter::setThreshold(double threshold) {
    threshold_ = threshold;
    setFloat(thresholdUniform_, static_cast<float>(threshold));
}

// Must be above zero, as the shader divides by it. A value of 10 leaves eleven steps per channel,
// 0 and 1 included.
void ToonFilter::setQuantizationLevels(double levels) {
    levels_ = levels;
    setFloat(levelsUniform_, static_cast<float>(levels));
}

}  // namespace zanvio
