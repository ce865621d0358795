#include "gpu/filters/toon_filter.h"

namespace zanvio {
namespace {

constexpr const char* kToonUniformsAndMain = R"(
uniform highp float threshold;
uniform highp float quantizationLevels;
void main() {
    vec4 colour = texture2D(inputImageTexture, textureCoordinate);
    float magnitude = length(redGradient());
    vec3 posterised = floor(colour.rgb * quantizationLevels + 0.5) / quantizationLevels;
    gl_FragColor = vec4(posterised * (1.0 - step(threshold, magnitude)), colour.a);
}
)";

}  // namespace

ToonFilter::ToonFilter()
    : NeighbourSamplingFilter(std::string(kFragmentPrelude) + kRedGradient + kToonUniformsAndMain),
      thresholdUniform_(uniformLocation("threshold")),
      levelsUniform_(uniformLocation("quantizationLevels")) {
    setThreshold(0.2);
    setQuantizationLevels(10.0);
}

void ToonFilter::setThreshold(double threshold) {
    threshold_ = threshold;
    setFloat(thresholdUniform_, static_cast<float>(threshold));
}

void ToonFilter::setQuantizationLevels(double levels) {
    levels_ = levels;
    setFloat(levelsUniform_, static_cast<float>(levels));
}

}  // namespace zanvio
