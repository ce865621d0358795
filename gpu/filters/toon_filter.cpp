/*
 * Joins prelude, gradient and main into one shader, in that order because each piece calls
 * functions from those before.
 */
#include "gpu/filters/toon_filter.h"

namespace zanvio {
namespace {

// With 10 levels, 0.44 becomes floor(4.9) / 10 = 0.4.
constexpr const char* kToonUniformsAndMain = R"(
uniform highp float threshold;
uniform highp float quantizationLevels;
void main() {
    vec4 colour = neighbour(0, 0);
    float magnitude = length(redGradient());
    vec3 posterised = floor(colour.rgb * quantizationLevels + 0.5) / quantizationLevels;
    fragmentColour = vec4(posterised * (1.0 - step(threshold, magnitude)), colour.a);
}
)";

}  // namespace

ToonFilter::ToonFilter()
    : NeighbourSamplingFilter(std::string(kTexelFragmentPrelude) + kRedGradient + kToonUniformsAndMain, Reads::wholeTexels) {}

}  // namespace zanvio
