#include "gpu/filters/colour_lookup_filter.h"

namespace zanvio {
namespace {

constexpr const char* kLookupShader = R"(
precision highp float;
varying highp vec2 textureCoordinate;
uniform sampler2D inputImageTexture;
uniform sampler2D inputImageTexture2;

vec2 tileOrigin(float tile) {
    float row = floor(tile / 8.0);
    return vec2(tile - 8.0 * row, row) * 0.125;
}

void main() {
    vec4 colour = texture2D(inputImageTexture, textureCoordinate);
    float blue = colour.b * 63.0;
    // Half a texel in from the tile's edge, so red and green 0..1 span the centres of its texels.
    vec2 inside = vec2(0.5 / 512.0) + (0.125 - 1.0 / 512.0) * colour.rg;
    vec4 lower = texture2D(inputImageTexture2, tileOrigin(floor(blue)) + inside);
    vec4 upper = texture2D(inputImageTexture2, tileOrigin(ceil(blue)) + inside);
    gl_FragColor = vec4(mix(lower, upper, fract(blue)).rgb, colour.a);
}
)";

}  // namespace

ColourLookupFilter::ColourLookupFilter() : TwoInputFilter(kLookupShader) {}

}  // namespace zanvio
