#include "distortions/special_filters.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "base/class_registry.h"
#include "gpu/filters/neighbour_sampling_filter.h"
#include "gpu/processing_queue.h"
#include "gpu/rotation.h"

namespace zanvio {
namespace {

// The strong blur's listed weights, centre first; a tap between two of them takes the straight
// line between their neighbours.
constexpr double kStrongBlurWeights[] = {0.162, 0.151, 0.126, 0.092, 0.050, 0.0};
// Enough taps for the sizes in use; more would need more varyings than a context promises.
constexpr int kMaxStrongBlurSidePoints = 8;

int strongBlurSidePoints(double size) {
    return std::max(static_cast<int>(std::floor(size * 0.5 / 2.0)) + 1, 5);
}

// Reads a side: at least two, so that a filter made at the default size takes the sizes up to ten
// exactly (four texels a side, read in pairs).
constexpr int kMinStrongBlurPairs = 2;
constexpr int kMaxStrongBlurPairs = 16;

double strongBlurTapDistance(int tap, int sidePoints, double size) {
    return static_cast<double>(tap) / sidePoints * size * 0.5;
}

int compiledStrongBlurSidePoints(double size) {
    return std::min(strongBlurSidePoints(size), kMaxStrongBlurSidePoints);
}

// A read for every texel the samples of the size touch.
int strongBlurPairs(double size) {
    const int sidePoints = compiledStrongBlurSidePoints(size);
    const auto reach = static_cast<int>(std::ceil(strongBlurTapDistance(sidePoints - 1, sidePoints, size)));
    return std::clamp(reach, kMinStrongBlurPairs, kMaxStrongBlurPairs);
}

// A sample's part of a texel weighing less than this moves no colour by two levels: it goes to
// the sample's other texel, which saves a read.
constexpr double kNegligiblePart = 1.0 / 128.0;

// Adds a sample either side of the centre, at a distance in texels, to one side's texel weights as
// a linear-filtered read takes it: a sample between two texels splits between them, and both
// sides' samples within the first texel land on the centre.
void addSamplePair(std::vector<double>& texels, double distance, double weight) {
    const auto inner = static_cast<size_t>(std::floor(distance));
    double share = distance - std::floor(distance);
    if (weight * share < kNegligiblePart) {
        share = 0.0;
    } else if (weight * (1.0 - share) < kNegligiblePart) {
        share = 1.0;
    }
    texels.resize(std::max(texels.size(), inner + 2), 0.0);
    texels[inner] += weight * (1.0 - share) * (inner == 0 ? 2.0 : 1.0);
    texels[inner + 1] += weight * share;
}

// The woozy blur's taps, in blur sizes, and their weights, centre first.
constexpr double kWoozyTapSteps[] = {0.0, 1.3846153846, 3.2307692308};
constexpr double kWoozyTapWeights[] = {0.2270270270, 0.3162162162, 0.0702702703};
constexpr double kWoozyDefaultSize = 4.0;

std::vector<double> woozyTexels(double size) {
    std::vector<double> texels{kWoozyTapWeights[0]};
    for (size_t tap = 1; tap < std::size(kWoozyTapSteps); ++tap) {
        addSamplePair(texels, std::abs(kWoozyTapSteps[tap] * size), kWoozyTapWeights[tap]);
    }
    return texels;
}

// The texels off the centre that weigh something.
int texelsWeighing(const std::vector<double>& texels) {
    return static_cast<int>(std::count_if(texels.begin() + 1, texels.end(), [](double weight) { return weight > 0.0; }));
}

constexpr const char* kNoiseShader = R"(
precision highp float;
uniform sampler2D inputImageTexture;
uniform highp float random;
varying highp vec2 textureCoordinate;
void main() {
    vec4 base = texture2D(inputImageTexture, textureCoordinate);
    float n = fract(sin(dot(textureCoordinate + vec2(0.0, random), vec2(12.9898, 78.233))) * 43758.5453) * 0.6 + 0.2;
    vec4 over = vec4(vec3(n), 1.0);
    vec3 low = 2.0 * over.rgb * base.rgb;
    vec3 high = over.a * base.a - 2.0 * (base.a - base.rgb) * (over.a - over.rgb);
    vec3 blend = mix(high, low, step(2.0 * base.rgb, vec3(base.a) - 1e-7));
    gl_FragColor = vec4(blend + over.rgb * (1.0 - base.a) + base.rgb * (1.0 - over.a), 1.0);
}
)";

constexpr const char* kSketchUniformsAndMain = R"(
uniform highp float threshold;
void main() {
    float magnitude = 1.0 - length(redGradient());
    fragmentColour = vec4(vec3(step(threshold, magnitude)), 1.0);
}
)";

constexpr const char* kPolkaDotShader = R"(
precision highp float;
uniform sampler2D inputImageTexture;
uniform highp float fractionalWidthOfPixel;
uniform highp float aspectRatio;
uniform highp float dotScaling;
varying highp vec2 textureCoordinate;
void main() {
    highp vec2 t = textureCoordinate;
    highp float a = aspectRatio;
    highp vec2 cell = vec2(fractionalWidthOfPixel, fractionalWidthOfPixel / a);
    highp vec2 centre = t - mod(t, cell) + 0.5 * cell;
    // y rescaled so that cells are square on screen.
    highp vec2 square = vec2(t.x, t.y * a + 0.5 - 0.5 * a);
    highp vec2 squareCentre = vec2(centre.x, centre.y * a + 0.5 - 0.5 * a);
    float inside = step(distance(squareCentre, square), 0.5 * fractionalWidthOfPixel * dotScaling);
    gl_FragColor = vec4(texture2D(inputImageTexture, centre).rgb * inside, 1.0);
}
)";

}  // namespace

StrongBlurFilter::StrongBlurFilter(double size)
    : PairedReadsBlur(strongBlurPairs(size)), compiledSidePoints_(compiledStrongBlurSidePoints(size)) {
    setBlurSize(size);
}

void StrongBlurFilter::setBlurSize(double size) {
    blurSize_ = size;
    setVerticalTexelSpacing(1.0);
    setHorizontalTexelSpacing(1.0);
    // The listed weights are stretched over the side points.
    const int sidePoints = std::min(strongBlurSidePoints(size), compiledSidePoints_);
    const double sideFactor = 5.0 / sidePoints;
    const auto listed = [&](int index) { return kStrongBlurWeights[std::min(index, 5)] * sideFactor; };
    std::vector<double> texels{listed(0)};
    for (int k = 1; k < sidePoints; ++k) {
        const double position = k * sideFactor;
        const int below = static_cast<int>(std::floor(position));
        const double weight = listed(below) + (listed(below + 1) - listed(below)) * (position - below);
        addSamplePair(texels, strongBlurTapDistance(k, sidePoints, size), weight);
    }
    setTexelWeights(texels);
}

NoiseFilter::NoiseFilter() : ShaderFilter(kNoiseShader) {}

void NoiseFilter::setRandom(double random) {
    ProcessingQueue::shared().runSync([&] { random_.set(random); });
}

double NoiseFilter::random() const {
    double random = 0.0;
    ProcessingQueue::shared().runSync([&] { random = random_.get(); });
    return random;
}

void NoiseFilter::newFrameReady(MediaTime time, int index) {
    ShaderFilter::newFrameReady(time, index);
    setRandom(static_cast<double>(generator_() % 101) / 100.0);
}

MugSmoothToonEffect::MugSmoothToonEffect() {
    setThreshold(0.2);
    setQuantizationLevels(10.0);
}

MugSketchEffect::MugSketchEffect()
    : EdgeDetectionFilter(std::string(NeighbourSamplingFilter::kTexelFragmentPrelude) +
                          NeighbourSamplingFilter::kRedGradient + kSketchUniformsAndMain) {
    setThreshold(0.25);
}

MugPolkaDotFilter::MugPolkaDotFilter() : PixellationFilter(kPolkaDotShader) {
    setFractionalWidthOfPixel(0.01);
}

void ZedCropFilter::addTarget(const std::shared_ptr<FrameTarget>& target, int index) {
    CropFilter::addTarget(target, index);
    ProcessingQueue::shared().runSync([&] {
        for (const auto& connection : connections_) {
            target->setInputRotation(kRotateRightFlipVertical, connection.index);
        }
    });
}

// A read for each texel the default size's taps weigh (at 4 the far tap, 12.9 texels out, keeps
// only its larger part); a later size may need to read them in pairs.
MugWoozyEffect::MugWoozyEffect() : PairedReadsBlur(texelsWeighing(woozyTexels(kWoozyDefaultSize))) {
    setBlurSize(kWoozyDefaultSize);
}

void MugWoozyEffect::setBlurSize(double size) {
    blurSize_ = size;
    setTexelWeights(woozyTexels(size));
}

void registerSpecialFilters(ClassRegistry& registry) {
    registry.add<StrongBlurFilter>("StrongBlurFilter", "FilterGroup");
    registry.add<NoiseFilter>("NoiseFilter", "ShaderFilter");
    registry.add<MugSmoothToonEffect>("MugSmoothToonEffect", "FilterGroup");
    registry.add<MugSketchEffect>("MugSketchEffect", "FilterGroup");
    registry.add<MugPolkaDotFilter>("MugPolkaDotFilter", "ShaderFilter");
    registry.add<ZedCropFilter>("ZedCropFilter", "ShaderFilter");
    registry.add<MugWoozyEffect>("MugWoozyEffect", "FilterGroup");
}

}  // namespace zanvio
