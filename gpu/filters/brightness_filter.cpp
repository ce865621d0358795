#include "gpu/filters/brightness_filter.h"

#include <vector>

namespace zanvio {
namespace {

constexpr const char* kBrightnessShader = R"(
precision highp float;
varying highp vec2 textureCoordinate;
uniform sampler2D inputImageTexture;
uniform float brightness;
void main() {
    vec4 colour = texture2D(inputImageTexture, textureCoordinate);
    gl_FragColor = vec4(colour.rgb + vec3(brightness), colour.a);
}
)";

}  // namespace

BrightnessFilter::BrightnessFilter() : ShaderFilter(kBrightnessShader) {}

bool BrightnessFilter::copiesInput() const {
    // The uploaded value, not the stored one: the frame is drawn with what the queue has.
    const std::vector<float> brightness = uploadedValue(brightness_.location());
    return !brightness.empty() && brightness.front() == 0.0f;
}

}  // namespace zanvio
