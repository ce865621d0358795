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

ToonFilter::ToonFilter() : NeighbourSamplingFilter(std::string(kFragmentPrelude) + kRedGradient + kToonUniformsAndMain) {}

}  // namespace zanvio
