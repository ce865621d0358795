#include "distortions/special_filters.h"

#include "base/class_registry.h"
#include "gpu/filters/neighbour_sampling_filter.h"
#include "gpu/processing_queue.h"
#include "gpu/rotation.h"

namespace zanvio {
namespace {

constexpr const char* kStrongBlurVertexShader = R"(
attribute vec4 position;
attribute vec4 inputTextureCoordinate;
uniform highp float texelWidthOffset;
uniform highp float texelHeightOffset;
uniform highp float blurSize;
varying highp vec2 textureCoordinate;
varying highp vec2 halfStep;
varying highp float sidePoints;
varying highp float sideFactor;
varying highp vec3 lowWeights;
varying highp vec3 highWeights;
void main() {
    gl_Position = position;
    textureCoordinate = inputTextureCoordinate.xy;
    halfStep = vec2(texelWidthOffset, texelHeightOffset) * blurSize * 0.5;
    sidePoints = max(floor(blurSize * 0.5 / 2.0) + 1.0, 5.0);
    sideFactor = 5.0 / sidePoints;
    lowWeights = vec3(0.162, 0.151, 0.126) * sideFactor;
    highWeights = vec3(0.092, 0.050, 0.0) * sideFactor;
}
)";

constexpr const char* kStrongBlurFragmentShader = R"(
precision highp float;
uniform sampler2D inputImageTexture;
varying highp vec2 textureCoordinate;
varying highp vec2 halfStep;
varying highp float sidePoints;
varying highp float sideFactor;
varying highp vec3 lowWeights;
varying highp vec3 highWeights;
float weightAt(float k) {
    if (k < 0.5) return lowWeights.x;
    if (k < 1.5) return lowWeights.y;
    if (k < 2.5) return lowWeights.z;
    if (k < 3.5) return highWeights.x;
    if (k < 4.5) return highWeights.y;
    return highWeights.z;
}
void main() {
    vec4 colour = texture2D(inputImageTexture, textureCoordinate) * lowWeights.x;
    float f = sideFactor;
    float kv = 1.0 / sidePoints;
    for (int i = 1; i < 256; ++i) {
        if (float(i) >= sidePoints) {
            break;
        }
        float fi = floor(f);
        float weight = weightAt(fi) + (weightAt(fi + 1.0) - weightAt(fi)) * fract(f);
        colour += (texture2D(inputImageTexture, textureCoordinate + halfStep * kv) +
                   texture2D(inputImageTexture, textureCoordinate - halfStep * kv)) * weight;
        f += sideFactor;
        kv += 1.0 / sidePoints;
    }
    gl_FragColor = vec4(colour.rgb, 1.0);
}
)";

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
    gl_FragColor = vec4(vec3(step(threshold, magnitude)), 1.0);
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

StrongBlurFilter::StrongBlurFilter() : TwoPassFilter(kStrongBlurVertexShader, kStrongBlurFragmentShader) {
    setBlurSize(1.0);
}

void StrongBlurFilter::setBlurSize(double size) {
    blurSize_ = size;
    setVerticalTexelSpacing(1.0);
    setHorizontalTexelSpacing(1.0);
    setFloatInBothPasses("blurSize", static_cast<float>(size));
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
    : EdgeDetectionFilter(std::string(NeighbourSamplingFilter::kFragmentPrelude) + NeighbourSamplingFilter::kRedGradient +
                          kSketchUniformsAndMain) {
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
