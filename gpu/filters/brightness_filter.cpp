#include "gpu/filters/brightness_filter.h"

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

}  // namespace zanvio
