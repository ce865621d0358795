/*
 * Builds the fragment shaders of the two-picture blends as text. A shared frame reads the base
 * into b and the overlay into o, and each blend supplies the body that writes the result. The
 * chroma key also compares each overlay pixel with a key chroma computed on the CPU, so the
 * weights in the shader's chroma function and in the C++ one must stay equal.
 */
#include "gpu/filters/blend_filters.h"

#include <string>

namespace zanvio {
namespace {

// The declarations land at file scope and the body inside main, after b and o have been read.
std::string blendShader(const std::string& declarations, const std::string& body) {
    return R"(
precision highp float;
varying highp vec2 textureCoordinate;
varying highp vec2 textureCoordinate2;
uniform sampler2D inputImageTexture;
uniform sampler2D inputImageTexture2;
)" + declarations + R"(
void main() {
    vec4 b = texture2D(inputImageTexture, textureCoordinate);
    vec4 o = texture2D(inputImageTexture2, textureCoordinate2);
)" + body + "\n}\n";
}

// Hard light and overlay differ only in which picture decides between the two branches.
std::string hardLightShader(const char* decidingPicture) {
    // The branch is chosen per channel. With both pictures opaque and the other one at 0.8, a
    // deciding value of 0.25 takes darken, 2 * 0.25 * 0.8 = 0.4, and 0.75 takes lighten, 1 - 2 *
    // 0.2 * 0.25 = 0.9.
    const std::string d = decidingPicture;
    return blendShader("", R"(
    vec3 uncovered = o.rgb * (1.0 - b.a) + b.rgb * (1.0 - o.a);
    vec3 darken = 2.0 * o.rgb * b.rgb;
    vec3 lighten = vec3(o.a * b.a) - 2.0 * (b.a - b.rgb) * (o.a - o.rgb);
    vec3 useDarken = vec3(lessThan(2.0 * )" + d + ".rgb, vec3(" + d + R"(.a)));
    gl_FragColor = vec4(mix(lighten, darken, useDarken) + uncovered, 1.0);)");
}

std::string shaderFor(BlendMode mode) {
    switch (mode) {
        case BlendMode::Screen:
            return blendShader("", "    gl_FragColor = vec4(1.0) - (vec4(1.0) - o) * (vec4(1.0) - b);");
        case BlendMode::Multiply:
            return blendShader("", "    gl_FragColor = o * b + o * (1.0 - b.a) + b * (1.0 - o.a);");
        case BlendMode::HardLight:
            return hardLightShader("o");
        case BlendMode::Overlay:
            return hardLightShader("b");
        case BlendMode::Difference:
            return blendShader("", "    gl_FragColor = vec4(abs(o.rgb - b.rgb), b.a);");
    }
    return {};
}

const std::string& chromaKeyShader() {
    // With threshold 0.4 and smoothing 0.1, a distance up to 0.4 shows the base, 0.45 an even mix,
    // and 0.5 or more the overlay. Smoothing must stay above 0, as smoothstep is undefined when
    // its edges meet.
    static const std::string shader = blendShader(R"(
uniform float threshold;
uniform float smoothing;
uniform vec2 keyChroma;
vec2 chroma(vec3 c) {
    float luma = dot(c, vec3(0.2989, 0.5866, 0.1145));
    return vec2(0.7132 * (c.r - luma), 0.5647 * (c.b - luma));
})", R"(
    float distanceToKey = distance(chroma(o.rgb), keyChroma);
    float showBase = 1.0 - smoothstep(threshold, threshold + smoothing, distanceToKey);
    gl_FragColor = mix(o, b, showBase);)");
    return shader;
}

}  // namespace

BlendFilter::BlendFilter(BlendMode mode) : TwoInputFilter(shaderFor(mode)), mode_(mode) {}

ChromaKeyBlendFilter::ChromaKeyBlendFilter() : TwoInputFilter(chromaKeyShader()) {}

Point ChromaKeyBlendFilter::chroma(double red, double green, double blue) {
    // The weights add up to 1, so any grey has chroma (0, 0) whatever its brightness. Pure green
    // has luma 0.5866 and chroma of about (-0.418, -0.331).
    const double luma = 0.2989 * red + 0.5866 * green + 0.1145 * blue;
    return {0.7132 * (red - luma), 0.5647 * (blue - luma)};
}

}  // namespace zanvio
