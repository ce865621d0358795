#include "gpu/filters/gaussian_blur_filter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

namespace zanvio {
namespace {

constexpr int kMaxTaps = 8;
// A tap under this share of the centre's weight moves no colour by as much as half a level.
constexpr double kNegligibleWeight = 1.0 / 1024.0;

// Neighbouring taps are read in pairs. Exactly the reads needed, unrolled: on a software
// rasteriser every read written in the program costs, whether a uniform switches it off or not.
int pairsForTaps(int taps) {
    return (taps + 1) / 2;
}

}  // namespace

const char* const GaussianBlurFilter::kPairedReadsVertexShader = R"(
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

std::string GaussianBlurFilter::pairedReadsFragmentShader(int pairs) {
    std::string source = R"(
precision highp float;
uniform sampler2D inputImageTexture;
uniform highp float centreWeight;
varying highp vec2 textureCoordinate;
varying highp vec2 texelStep;
)";
    for (int k = 1; k <= pairs; ++k) {
        const std::string n = std::to_string(k);
        source += "uniform highp float pairWeight" + n + ";\nuniform highp float pairOffset" + n + ";\n";
    }
    source += "void main() {\n    vec4 sum = texture2D(inputImageTexture, textureCoordinate) * centreWeight;\n";
    for (int k = 1; k <= pairs; ++k) {
        const std::string n = std::to_string(k);
        source += "    sum += (texture2D(inputImageTexture, textureCoordinate + texelStep * pairOffset" + n +
                  ") + texture2D(inputImageTexture, textureCoordinate - texelStep * pairOffset" + n + ")) * pairWeight" +
                  n + ";\n";
    }
    return source + "    gl_FragColor = sum;\n}\n";
}

GaussianBlurFilter::GaussianBlurFilter(double radiusInPixels)
    : TwoPassFilter(kPairedReadsVertexShader, pairedReadsFragmentShader(pairsForTaps(tapsForRadius(radiusInPixels)))),
      compiledTaps_(tapsForRadius(radiusInPixels)) {
    setBlurRadiusInPixels(radiusInPixels);
}

int GaussianBlurFilter::tapsForRadius(double radius) {
    const double sigma = std::max(radius, 0.01);
    // exp(-k^2 / 2 sigma^2) stays above the negligible weight up to this k.
    const double weighty = sigma * std::sqrt(-2.0 * std::log(kNegligibleWeight));
    const int taps = std::min(static_cast<int>(std::ceil(3.0 * sigma)), static_cast<int>(std::floor(weighty)));
    return std::clamp(taps, 1, kMaxTaps);
}

void GaussianBlurFilter::setBlurRadiusInPixels(double radius) {
    radius_ = radius;
    // The weights depend only on the radius, so they are worked out here once.
    const double sigma = std::max(radius, 0.01);
    const int taps = std::min(compiledTaps_, tapsForRadius(radius));
    std::array<double, kMaxTaps + 2> weights{1.0};  // one past the last: a pair's missing half
    double total = 1.0;
    for (int k = 1; k <= taps; ++k) {
        weights[static_cast<size_t>(k)] = std::exp(-k * k / (2.0 * sigma * sigma));
        total += 2.0 * weights[static_cast<size_t>(k)];
    }
    setFloatInBothPasses("centreWeight", static_cast<float>(1.0 / total));
    // Taps past the ones in use weigh nothing, so the last pair may hold a single tap. Pairs of one
    // tap each read whole texels, which need no filtering.
    bool wholeSteps = true;
    for (int pair = 1; pair <= pairsForTaps(compiledTaps_); ++pair) {
        const int near = 2 * pair - 1;
        const double nearWeight = weights[static_cast<size_t>(near)];
        const double farWeight = weights[static_cast<size_t>(near + 1)];
        const double weight = nearWeight + farWeight;
        const double offset = weight > 0.0 ? near + farWeight / weight : near;
        wholeSteps = wholeSteps && offset == std::floor(offset);
        const std::string n = std::to_string(pair);
        setFloatInBothPasses(("pairWeight" + n).c_str(), static_cast<float>(weight / total));
        setFloatInBothPasses(("pairOffset" + n).c_str(), static_cast<float>(offset));
    }
    setReadsWholeStepsInBothPasses(wholeSteps);
}

}  // namespace zanvio
