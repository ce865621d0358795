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

constexpr const char* kToonMain = R"(
vec2 texel;
vec4 vertical(int across, int down) {
    return texture(inputImageTexture, textureCoordinate + texel * vec2(across, down));
}
// The blur across, in the order the blur's own pass sums it, rounded as that pass's frame stores it.
vec4 blurredAcross(vec4 left, vec4 centre, vec4 right) {
    vec4 sum = centre * centreWeight + (right + left) * pairWeight1;
    return floor(sum * 255.0 + 0.5) / 255.0;
}
void main() {
    texel = 1.0 / vec2(textureSize(inputImageTexture, 0));
    vec4 colour;
    for (int down = -1; down <= 1; ++down) {
        vec4 row[5];
        for (int k = 0; k < 5; ++k) {
            row[k] = vertical(k - 2, down);
        }
        for (int k = 1; k <= 3; ++k) {
            vec4 blurred = blurredAcross(row[k - 1], row[k], row[k + 1]);
            blurredRed[(down + 1) * 3 + k - 1] = blurred.r;
            if (down == 0 && k == 2) {
                colour = blurred;
            }
        }
    }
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
