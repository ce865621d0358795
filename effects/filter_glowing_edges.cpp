/*
 * Convolves the colours of a 3x3 neighbourhood in a fragment shader and averages the sum with its
 * square, which dims weak edges more than strong ones: 0.5 becomes 0.375, while 1 stays 1.
 */
#include "effects/filter_glowing_edges.h"

namespace zanvio {
namespace {

// The kernel arrives untransposed, so convolutionMatrix[r][c] is the kernel's row r, column c.
constexpr const char* kGlowingEdgesUniformsAndMain = R"(
uniform mat3 convolutionMatrix;

vec3 at(vec2 coordinate) { return texture2D(inputImageTexture, coordinate).rgb; }

void main() {
    vec4 centre = texture2D(inputImageTexture, textureCoordinate);
    vec3 rgb = at(topLeftTextureCoordinate) * convolutionMatrix[0][0]
             + at(topTextureCoordinate) * convolutionMatrix[0][1]
             + at(topRightTextureCoordinate) * convolutionMatrix[0][2]
             + at(leftTextureCoordinate) * convolutionMatrix[1][0]
             + centre.rgb * convolutionMatrix[1][1]
             + at(rightTextureCoordinate) * convolutionMatrix[1][2]
             + at(bottomLeftTextureCoordinate) * convolutionMatrix[2][0]
             + at(bottomTextureCoordinate) * convolutionMatrix[2][1]
             + at(bottomRightTextureCoordinate) * convolutionMatrix[2][2];
    gl_FragColor = vec4(mix(rgb, rgb * rgb, 0.5), centre.a);
}
)";

}  // namespace

// The prelude goes first because the shader text uses the texture and coordinate names without
// declaring them. The kernel reaches the shader by its uniform name, which must match the one
// given to kernel_.
FilterGlowingEdges::FilterGlowingEdges()
    : NeighbourSamplingFilter(std::string(kFragmentPrelude) + kGlowingEdgesUniformsAndMain) {}

}  // namespace zanvio
