#include "gpu/filters/gaussian_blur_filter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

namespace zanvio {
namespace {

constexpr int kMaxTaps = 8;

constexpr const char* kVertexShader = R"(
attribute vec4 position;
attribute vec4 inputTextureCoordinate;
uniform highp float texelWidthOffset;
uniform highp float texelHeightOffset;
varying highp vec2 textureCoordinate;
varying highp vec2 texelStep;
void main() {
    gl_Position = position;
    textureCoordinate = inputTextureCoordinate.xy;
    texelStep = vec2(texelWidthOffset, texelHeightOffset);
}
)";

// Exactly the taps needed, unrolled: on a software rasteriser every tap written in the program
// costs, whether a uniform switches it off or not.
std::string fragmentShader(int taps) {
    std::string source = R"(
precision highp float;
uniform sampler2D inputImageTexture;
uniform highp float centreWeight;
varying highp vec2 textureCoordinate;
varying highp vec2 texelStep;
)";
    for (int k = 1; k <= taps; ++k) {
        source += "uniform highp float tapWeight" + std::to_string(k) + ";\n";
    }
    source += "void main() {\n    vec4 sum = texture2D(inputImageTexture, textureCoordinate) * centreWeight;\n";
    for (int k = 1; k <= taps; ++k) {
        const std::string n = std::to_string(k);
        source += "    sum += (texture2D(inputImageTexture, textureCoordinate + texelStep * " + n +
                  ".0) + texture2D(inputImageTexture, textureCoordinate - texelStep * " + n + ".0)) * tapWeight" + n +
                  ";\n";
    }
    return source + "    gl_FragColor = sum;\n}\n";
}

}  // namespace

GaussianBlurFilter::GaussianBlurFilter(double radiusInPixels)
    : TwoPassFilter(kVertexShader, fragmentShader(tapsForRadius(radiusInPixels))),
      compiledTaps_(tapsForRadius(radiusInPixels)) {
    setBlurRadiusInPixels(radiusInPixels);
}

int GaussianBlurFilter::tapsForRadius(double radius) {
    return std::clamp(static_cast<int>(std::ceil(3.0 * std::max(radius, 0.01))), 1, kMaxTaps);
}

void GaussianBlurFilter::setBlurRadiusInPixels(double radius) {
    radius_ = radius;
    // The weights depend only on the radius, so they are worked out here once.
    const double sigma = std::max(radius, 0.01);
    const int taps = std::min(compiledTaps_, tapsForRadius(radius));
    std::array<double, kMaxTaps + 1> weights{1.0};
    double total = 1.0;
    for (int k = 1; k <= taps; ++k) {
        weights[static_cast<size_t>(k)] = std::exp(-k * k / (2.0 * sigma * sigma));
        total += 2.0 * weights[static_cast<size_t>(k)];
    }
    setFloatInBothPasses("centreWeight", static_cast<float>(1.0 / total));
    for (int k = 1; k <= compiledTaps_; ++k) {
        const std::string name = "tapWeight" + std::to_string(k);
        setFloatInBothPasses(name.c_str(), static_cast<float>(weights[static_cast<size_t>(k)] / total));
    }
}

}  // namespace zanvio
