#include "effects/filter_glowing_edges.h"

namespace zanvio {
namespace {

// The kernel arrives untransposed, so convolutionMatrix[r][c] is the kernel's row r, column c.
constexpr const char* kGlowingEdgesShader = R"(
precision highp float;
varying highp vec2 textureCoordinate;
varying highp vec2 leftTextureCoordinate;
varying highp vec2 rightTextureCoordinate;
varying highp vec2 topTextureCoordinate;
varying highp vec2 bottomTextureCoordinate;
varying highp vec2 topLeftTextureCoordinate;
varying highp vec2 topRightTextureCoordinate;
varying highp vec2 bottomLeftTextureCoordinate;
varying highp vec2 bottomRightTextureCoordinate;
uniform sampler2D inputImageTexture;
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

FilterGlowingEdges::FilterGlowingEdges()
    : NeighbourSamplingFilter(kGlowingEdgesShader), kernelUniform_(uniformLocation("convolutionMatrix")) {
    setConvolutionKernel(Matrix3{{-1.5f, 0.0f, 1.5f, -3.0f, 0.0f, 3.0f, -1.5f, 0.0f, 1.5f}});
}

void FilterGlowingEdges::setConvolutionKernel(const Matrix3& kernel) {
    kernel_ = kernel;
    setMatrix3(kernelUniform_, kernel);
}

}  // namespace zanvio
