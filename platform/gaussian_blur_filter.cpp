/*
 * Holds the two shader programs of a separable Gaussian blur and passes them the radius. The
 * vertex stage turns the radius into a tap count and normalised weights, and the fragment stage
 * adds up the centre texel and matching pairs on either side along the texel step it is given. One
 * radius has to reach both passes, so it is sent through setBlurRadiusInPixels(), which the
 * constructor also uses.
 */
#include "platform/gaussian_blur_filter.h"

namespace zanvio {
namespace {

// The weights depend only on the radius, so the vertex stage computes them once per draw.
constexpr const char* kVertexShader = R"(
attribute vec4 position;
attribute vec4 inputTextureCoordinate;
uniform highp float texelWidthOffset;
uniform highp float texelHeightOffset;
uniform highp float blurRadius;
varying highp vec2 textureCoordinate;
varying highp vec2 texelStep;
varying highp float taps;
varying highp float centreWeight;
varying highp vec4 nearWeights;
varying highp vec4 farWeights;
highp float gaussian(highp float k, highp float sigma) {
    return k > taps ? 0.0 : exp(-k * k / (2.0 * sigma * sigma));
}
void main() {
    gl_Position = position;
    textureCoordinate = inputTextureCoordinate.xy;
    texelStep = vec2(texelWidthOffset, texelHeightOffset);
    highp float sigma = max(blurRadius, 0.01);
    taps = min(8.0, ceil(3.0 * sigma));
    nearWeights = vec4(gaussian(1.0, sigma), gaussian(2.0, sigma), gaussian(3.0, sigma), gaussian(4.0, sigma));
    farWeights = vec4(gaussian(5.0, sigma), gaussian(6.0, sigma), gaussian(7.0, sigma), gaussian(8.0, sigma));
    highp float total = 1.0 + 2.0 * (dot(nearWeights, vec4(1.0)) + dot(farWeights, vec4(1.0)));
    centreWeight = 1.0 / total;
    nearWeights /= total;
    farWeights /= total;
}
)";

// Each weight serves two texels, one on either side, which is why the vertex stage counts them
// twice in its total. The loops have constant bounds, as GLSL ES 1.00 requires, and leave early
// once k passes taps. With a radius of 2, taps is min(8, 6) = 6, so the second loop samples 5 and
// 6 and stops at 7.
constexpr const char* kFragmentShader = R"(
precision highp float;
uniform sampler2D inputImageTexture;
varying highp vec2 textureCoordinate;
varying highp vec2 texelStep;
varying highp float taps;
varying highp float centreWeight;
varying highp vec4 nearWeights;
varying highp vec4 farWeights;
void main() {
    vec4 sum = texture2D(inputImageTexture, textureCoordinate) * centreWeight;
    for (int i = 0; i < 4; ++i) {
        float k = float(i + 1);
        if (k > taps) {
            break;
        }
        sum += (texture2D(inputImageTexture, textureCoordinate + texelStep * k) +
                texture2D(inputImageTexture, textureCoordinate - texelStep * k)) * nearWeights[i];
    }
    for (int i = 0; i < 4; ++i) {
        float k = float(i + 5);
        if (k > taps) {
            break;
        }
        sum += (texture2D(inputImageTexture, textureCoordinate + texelStep * k) +
                texture2D(inputImageTexture, textureCoordinate - texelStep * k)) * farWeights[i];
    }
    gl_FragColor = sum;
}
)";

}  // namespace

GaussianBlurFilter::GaussianBlurFilter(double radiusInPixels) : TwoPassFilter(kVertexShader, kFragmentShader) {
    setBlurRadiusInPixels(radiusInPixels);
}

// Keeps the double for the getter and sends a float to the shaders. A radius of 0 is allowed: the
// shader raises it to 0.01, where the neighbours' weights fall to practically nothing and the
// picture stays sharp.
void GaussianBlurFilter::setBlurRadiusInPixels(double radius) {
    radius_ = radius;
    setFloatInBothPasses("blurRadius", static_cast<float>(radius));
}

}  // namespace zanvio
