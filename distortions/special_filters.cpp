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

// Reads a side in the second pass: at least two pairs of texels, so that a filter made at the
// default size takes the sizes up to ten exactly (four texels a side).
constexpr int kMinStrongBlurPairs = 2;
constexpr int kMaxStrongBlurPairs = 8;

double strongBlurTapDistance(int tap, int sidePoints, double size) {
    return static_cast<double>(tap) / sidePoints * size * 0.5;
}

int strongBlurPairs(double size) {
    const int sidePoints = std::min(strongBlurSidePoints(size), kMaxStrongBlurSidePoints);
    const auto reach = static_cast<int>(std::ceil(strongBlurTapDistance(sidePoints - 1, sidePoints, size)));
    return std::clamp((reach + 1) / 2, kMinStrongBlurPairs, kMaxStrongBlurPairs);
}

// Taps unrolled, each at a varying of its own: weights and reaches are worked out on the CPU for
// the size, so a fragment only reads and adds.
std::string strongBlurVertexShader(int sidePoints) {
    std::string source = R"(
attribute vec4 position;
attribute vec4 inputTextureCoordinate;
uniform highp float texelWidthOffset;
uniform highp float texelHeightOffset;
uniform highp float blurSize;
varying highp vec2 textureCoordinate;
)";
    for (int k = 1; k < sidePoints; ++k) {
        const std::string n = std::to_string(k);
        source += "uniform highp float tapReach" + n + ";\nvarying highp vec2 forward" + n +
                  ";\nvarying highp vec2 backward" + n + ";\n";
    }
    source += R"(void main() {
    gl_Position = position;
    textureCoordinate = inputTextureCoordinate.xy;
    highp vec2 halfStep = vec2(texelWidthOffset, texelHeightOffset) * blurSize * 0.5;
)";
    for (int k = 1; k < sidePoints; ++k) {
        const std::string n = std::to_string(k);
        source += "    forward" + n + " = textureCoordinate + halfStep * tapReach" + n + ";\n    backward" + n +
                  " = textureCoordinate - halfStep * tapReach" + n + ";\n";
    }
    return source + "}\n";
}

std::string strongBlurFragmentShader(int sidePoints) {
    std::string source = R"(
precision highp float;
uniform sampler2D inputImageTexture;
uniform highp float centreWeight;
varying highp vec2 textureCoordinate;
)";
    for (int k = 1; k < sidePoints; ++k) {
        const std::string n = std::to_string(k);
        source += "uniform highp float tapWeight" + n + ";\nvarying highp vec2 forward" + n +
                  ";\nvarying highp vec2 backward" + n + ";\n";
    }
    source += "void main() {\n    vec4 colour = texture2D(inputImageTexture, textureCoordinate) * centreWeight;\n";
    for (int k = 1; k < sidePoints; ++k) {
        const std::string n = std::to_string(k);
        source += "    colour += (texture2D(inputImageTexture, forward" + n +
                  ") + texture2D(inputImageTexture, backward" + n + ")) * tapWeight" + n + ";\n";
    }
    return source + "    gl_FragColor = vec4(colour.rgb, 1.0);\n}\n";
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

// One varying per tap: a varying array costs a software rasteriser much more.
constexpr const char* kWoozyVertexShader = R"(
attribute vec4 position;
attribute vec4 inputTextureCoordinate;
uniform highp float texelWidthOffset;
uniform highp float texelHeightOffset;
uniform highp float blurSize;
varying highp vec2 centreCoordinate;
varying highp vec2 nearForwardCoordinate;
varying highp vec2 nearBackwardCoordinate;
varying highp vec2 farForwardCoordinate;
varying highp vec2 farBackwardCoordinate;
void main() {
    gl_Position = position;
    highp vec2 stepSize = vec2(texelWidthOffset, texelHeightOffset) * blurSize;
    centreCoordinate = inputTextureCoordinate.xy;
    nearForwardCoordinate = inputTextureCoordinate.xy + stepSize * 1.3846153846;
    nearBackwardCoordinate = inputTextureCoordinate.xy - stepSize * 1.3846153846;
    farForwardCoordinate = inputTextureCoordinate.xy + stepSize * 3.2307692308;
    farBackwardCoordinate = inputTextureCoordinate.xy - stepSize * 3.2307692308;
}
)";

constexpr const char* kWoozyFragmentShader = R"(
precision highp float;
uniform sampler2D inputImageTexture;
varying highp vec2 centreCoordinate;
varying highp vec2 nearForwardCoordinate;
varying highp vec2 nearBackwardCoordinate;
varying highp vec2 farForwardCoordinate;
varying highp vec2 farBackwardCoordinate;
void main() {
    gl_FragColor = texture2D(inputImageTexture, centreCoordinate) * 0.2270270270 +
                   (texture2D(inputImageTexture, nearForwardCoordinate) +
                    texture2D(inputImageTexture, nearBackwardCoordinate)) * 0.3162162162 +
                   (texture2D(inputImageTexture, farForwardCoordinate) +
                    texture2D(inputImageTexture, farBackwardCoordinate)) * 0.0702702703;
}
)";

}  // namespace

StrongBlurFilter::StrongBlurFilter(double size)
    : TwoPassFilter(strongBlurVertexShader(compiledSidePoints(size)), strongBlurFragmentShader(compiledSidePoints(size)),
                    GaussianBlurFilter::kPairedReadsVertexShader,
                    GaussianBlurFilter::pairedReadsFragmentShader(strongBlurPairs(size))),
      compiledSidePoints_(compiledSidePoints(size)),
      compiledPairs_(strongBlurPairs(size)) {
    setBlurSize(size);
}

int StrongBlurFilter::compiledSidePoints(double size) {
    return std::min(strongBlurSidePoints(size), kMaxStrongBlurSidePoints);
}

void StrongBlurFilter::setBlurSize(double size) {
    blurSize_ = size;
    setVerticalTexelSpacing(1.0);
    setHorizontalTexelSpacing(1.0);
    setFloatInBothPasses("blurSize", static_cast<float>(size));
    // The listed weights are stretched over the side points; the taps past them weigh nothing.
    const int sidePoints = std::min(strongBlurSidePoints(size), compiledSidePoints_);
    const double sideFactor = 5.0 / sidePoints;
    const auto listed = [&](int index) { return kStrongBlurWeights[std::min(index, 5)] * sideFactor; };
    firstPass().setFloat(firstPass().uniformLocation("centreWeight"), static_cast<float>(listed(0)));
    // The second pass's texels of one side (index 0 the centre, which both sides share): a tap
    // between two texels splits its weight between them as a linear-filtered read would.
    std::vector<double> texels(
        static_cast<size_t>(std::ceil(strongBlurTapDistance(sidePoints - 1, sidePoints, size))) + 2, 0.0);
    texels[0] = listed(0);
    for (int k = 1; k < compiledSidePoints_; ++k) {
        const std::string n = std::to_string(k);
        const double position = k * sideFactor;
        const int below = static_cast<int>(std::floor(position));
        const double weight =
            k < sidePoints ? listed(below) + (listed(below + 1) - listed(below)) * (position - below) : 0.0;
        setFloatInBothPasses(("tapWeight" + n).c_str(), static_cast<float>(weight));
        setFloatInBothPasses(("tapReach" + n).c_str(), static_cast<float>(static_cast<double>(k) / sidePoints));
        if (k < sidePoints) {
            const double distance = strongBlurTapDistance(k, sidePoints, size);
            const auto inner = static_cast<size_t>(std::floor(distance));
            const double share = distance - std::floor(distance);
            texels[inner] += weight * (1.0 - share) * (inner == 0 ? 2.0 : 1.0);
            texels[inner + 1] += weight * share;
        }
    }
    setPairedReads(texels);
}

void StrongBlurFilter::setPairedReads(const std::vector<double>& texels) {
    secondPass().setFloat(secondPass().uniformLocation("centreWeight"), static_cast<float>(texels[0]));
    // The texels of a side go to the reads in runs of equal length, each read placed at its run's
    // centre of weight: exact for runs of one or two texels, a spread for larger sizes.
    const auto pairs = static_cast<size_t>(compiledPairs_);
    const size_t run = (texels.size() - 2 + pairs - 1) / pairs;
    for (size_t pair = 1; pair <= pairs; ++pair) {
        double weight = 0.0;
        double moment = 0.0;
        for (size_t texel = 1 + run * (pair - 1); texel <= run * pair && texel < texels.size(); ++texel) {
            weight += texels[texel];
            moment += texels[texel] * static_cast<double>(texel);
        }
        const std::string n = std::to_string(pair);
        setFloatInBothPasses(("pairWeight" + n).c_str(), static_cast<float>(weight));
        setFloatInBothPasses(("pairOffset" + n).c_str(),
                             static_cast<float>(weight > 0.0 ? moment / weight : static_cast<double>(pair)));
    }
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

MugSmoothToonEffect::MugSmoothToonEffect()
    : blur_(std::make_shared<GaussianBlurFilter>(0.5)), toon_(std::make_shared<ToonFilter>()) {
    addFilter(blur_);
    addFilter(toon_);
    blur_->addTarget(toon_);
    setInitialFilters({blur_});
    setTerminalFilter(toon_);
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

MugWoozyEffect::MugWoozyEffect() : TwoPassFilter(kWoozyVertexShader, kWoozyFragmentShader) {
    setBlurSize(4.0);
}

void MugWoozyEffect::setBlurSize(double size) {
    blurSize_ = size;
    setFloatInBothPasses("blurSize", static_cast<float>(size));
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
