#include "gpu/filters/toon_filter.h"

#include <string>

#include "gpu/filters/neighbour_sampling_filter.h"

namespace zanvio {
namespace {

// Half a pixel: one tap a side, the reads the toon's program is written for.
constexpr double kBlurRadius = 0.5;

// The blurred red of the neighbourhood goes to redGradient() through neighbour().
constexpr const char* kToonPrelude = R"(#version 300 es
precision highp float;
uniform sampler2D inputImageTexture;
uniform highp float centreWeight;
uniform highp float pairWeight1;
uniform highp float threshold;
uniform highp float quantizationLevels;
in highp vec2 textureCoordinate;
out vec4 fragmentColour;
float blurredRed[9];
vec4 neighbour(int across, int down) {
    return vec4(blurredRed[(down + 1) * 3 + across + 1]);
}
)";

// Reads of the vertical blur at whole-texel offsets, which the texture unit clamps to the picture:
// on llvmpipe cheaper than a coordinate worked out per read (offsets must be constants, hence
// the macro).
constexpr const char* kToonMain = R"(
#define VERTICAL(across, down) textureOffset(inputImageTexture, textureCoordinate, ivec2(across, down))
// The blur across, in the order the blur's own pass sums it, rounded as that pass's frame stores it.
vec4 blurredAcross(vec4 left, vec4 centre, vec4 right) {
    vec4 sum = centre * centreWeight + (right + left) * pairWeight1;
    return floor(sum * 255.0 + 0.5) / 255.0;
}
// The blurred red of a row's three middle texels out of five.
void redsAcross(int down, vec4 a, vec4 b, vec4 c, vec4 d, vec4 e) {
    blurredRed[(down + 1) * 3] = blurredAcross(a, b, c).r;
    blurredRed[(down + 1) * 3 + 1] = blurredAcross(b, c, d).r;
    blurredRed[(down + 1) * 3 + 2] = blurredAcross(c, d, e).r;
}
void main() {
    redsAcross(-1, VERTICAL(-2, -1), VERTICAL(-1, -1), VERTICAL(0, -1), VERTICAL(1, -1), VERTICAL(2, -1));
    vec4 left = VERTICAL(-1, 0);
    vec4 centre = VERTICAL(0, 0);
    vec4 right = VERTICAL(1, 0);
    redsAcross(0, VERTICAL(-2, 0), left, centre, right, VERTICAL(2, 0));
    redsAcross(1, VERTICAL(-2, 1), VERTICAL(-1, 1), VERTICAL(0, 1), VERTICAL(1, 1), VERTICAL(2, 1));
    vec4 colour = blurredAcross(left, centre, right);
    float magnitude = length(redGradient());
    vec3 posterised = floor(colour.rgb * quantizationLevels + 0.5) / quantizationLevels;
    fragmentColour = vec4(posterised * (1.0 - step(threshold, magnitude)), colour.a);
}
)";

}  // namespace

SmoothToonFilter::SmoothToonFilter()
    : GaussianBlurFilter(kBlurRadius, NeighbourSamplingFilter::kTexelVertexShader,
                         std::string(kToonPrelude) + NeighbourSamplingFilter::kRedGradient + kToonMain) {}

}  // namespace zanvio
