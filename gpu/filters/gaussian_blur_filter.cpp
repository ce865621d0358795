#include "gpu/filters/gaussian_blur_filter.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace zanvio {
namespace {

constexpr int kMaxTaps = 8;
// A tap under this share of the centre's weight moves no colour by as much as half a level.
constexpr double kNegligibleWeight = 1.0 / 1024.0;

// Neighbouring taps are read in pairs.
int pairsForTaps(int taps) {
    return (taps + 1) / 2;
}

}  // namespace

GaussianBlurFilter::GaussianBlurFilter(double radiusInPixels)
    : GaussianBlurFilter(radiusInPixels, kVertexShader, fragmentShader(pairsForTaps(tapsForRadius(radiusInPixels)))) {}

GaussianBlurFilter::GaussianBlurFilter(double radiusInPixels, const std::string& secondVertex,
                                       const std::string& secondFragment)
    : PairedReadsBlur(pairsForTaps(tapsForRadius(radiusInPixels)), secondVertex, secondFragment),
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
    std::vector<double> weights(static_cast<size_t>(taps) + 1, 1.0);
    double total = 1.0;
    for (int k = 1; k <= taps; ++k) {
        weights[static_cast<size_t>(k)] = std::exp(-k * k / (2.0 * sigma * sigma));
        total += 2.0 * weights[static_cast<size_t>(k)];
    }
    for (double& weight : weights) {
        weight /= total;
    }
    setTexelWeights(weights);
}

}  // namespace zanvio
