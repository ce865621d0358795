/*
 * Chains a luminance pass into a neighbour-sampling pass, so the given edge shader finds
 * brightness in its red channel as in the others; frames enter at the first and leave from the
 * second.
 */
#include "gpu/filters/edge_detection_filter.h"

#include "gpu/shader_filter.h"

namespace zanvio {
namespace {

constexpr const char* kLuminanceShader = R"(
precision highp float;
uniform sampler2D inputImageTexture;
varying highp vec2 textureCoordinate;
void main() {
    vec4 colour = texture2D(inputImageTexture, textureCoordinate);
    float luminance = dot(colour.rgb, vec3(0.2125, 0.7154, 0.0721));
    gl_FragColor = vec4(vec3(luminance), colour.a);
}
)";

}  // namespace

// edges_ has to exist before the body runs, because the threshold and edge strength members bind
// to *edges_ as they are built.
EdgeDetectionFilter::EdgeDetectionFilter(const std::string& neighbourShader)
    : edges_(std::make_shared<NeighbourSamplingFilter>(neighbourShader, NeighbourSamplingFilter::Reads::wholeTexels)) {
    auto luminance = std::make_shared<ShaderFilter>(kLuminanceShader);
    addFilter(luminance);
    addFilter(edges_);
    luminance->addTarget(edges_);
    setInitialFilters({luminance});
    setTerminalFilter(edges_);
}

}  // namespace zanvio
