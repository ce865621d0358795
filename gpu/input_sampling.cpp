#include "gpu/input_sampling.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <iterator>
#include <regex>

namespace zanvio {
namespace {

std::ptrdiff_t matches(const std::string& text, const std::string& pattern) {
    const std::regex expression(pattern);
    return std::distance(std::sregex_iterator(text.begin(), text.end(), expression), std::sregex_iterator());
}

GLuint nearestSampler() {
    // Made once on the processing queue and kept for the context's life.
    static const GLuint sampler = [] {
        GLuint name = 0;
        glGenSamplers(1, &name);
        glSamplerParameteri(name, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glSamplerParameteri(name, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glSamplerParameteri(name, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glSamplerParameteri(name, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        return name;
    }();
    return sampler;
}

}  // namespace

bool readsOnlyAtOwnCoordinate(const std::string& vertexShader, const std::string& fragmentShader,
                              const InputNames& input) {
    const std::string sampler(input.sampler);
    const std::string coordinate(input.coordinate);
    const auto uses = matches(fragmentShader, "\\b" + sampler + "\\b");
    const auto declarations = matches(fragmentShader, "\\bsampler2D\\s+" + sampler + "\\b");
    const auto plainReads =
        matches(fragmentShader, "\\btexture(2D)?\\s*\\(\\s*" + sampler + "\\s*,\\s*" + coordinate + "\\s*\\)");
    const auto assignments = matches(vertexShader, "\\b" + coordinate + "\\s*=[^=]");
    const auto handedOn =
        matches(vertexShader, "\\b" + coordinate + "\\s*=\\s*" + std::string(input.attribute) + "\\.xy\\s*;");
    // A vertex shader that moves the corners (a transform) draws the quad elsewhere.
    const bool quadInPlace = matches(vertexShader, "\\bgl_Position\\s*=[^=]") == 1 &&
                             matches(vertexShader, "\\bgl_Position\\s*=\\s*position\\s*;") == 1;
    return plainReads > 0 && uses == declarations + plainReads && assignments == 1 && handedOn == 1 && quadInPlace;
}

bool nearestSamplingIsExact(const SampledInput& input, const float* quad, ImageSize outputSize) {
    const ImageSize turned = rotationSwapsWidthAndHeight(input.rotation) ? ImageSize{input.size.height, input.size.width}
                                                                         : input.size;
    const QuadCoordinates& corners = textureCoordinatesForRotation(input.rotation);
    return input.readAtOwnCoordinate && turned == outputSize && std::equal(kFullFrameQuad.begin(), kFullFrameQuad.end(), quad) &&
           std::equal(corners.begin(), corners.end(), input.corners);
}

void sampleNearestAtUnit(int unit, bool nearest) {
    glBindSampler(static_cast<GLuint>(unit), nearest ? nearestSampler() : 0);
}

}  // namespace zanvio
