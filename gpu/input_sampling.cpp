/*
 * Decides when an input can be sampled nearest instead of linear, and which output pixels depend
 * on a part of it. Pattern counts over the shader sources tell whether the input is read only at
 * its own coordinate; the geometry test then compares size, quad and corners.
 * outputPixelsReading() reuses that geometry test and inverts the rotation to carry an input area
 * to the output. sampleNearestAtUnit() applies the choice through a sampler object and needs the
 * GL context.
 */
#include "gpu/input_sampling.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <map>
#include <mutex>
#include <regex>

namespace zanvio {
namespace {

std::ptrdiff_t matches(const std::string& text, const std::string& pattern) {
    // Every filter asks with the same few patterns, and compiling one costs more than using it.
    static std::mutex mutex;
    static std::map<std::string, std::regex, std::less<>> compiled;
    const std::regex* expression = nullptr;
    {
        std::lock_guard lock(mutex);
        // The pointer outlives the lock because map nodes do not move and no entry is erased.
        // Matching only reads the expression, so threads can share it.
        expression = &compiled.try_emplace(pattern, pattern).first->second;
    }
    return std::distance(std::sregex_iterator(text.begin(), text.end(), *expression), std::sregex_iterator());
}

GLuint nearestSampler() {
    // Made once on the processing queue and kept for the context's life.
    static const GLuint sampler = [] {
        GLuint name = 0;
        glGenSamplers(1, &name);
        // A bound sampler replaces the texture's own filter and wrap settings, so the wrap modes
        // are set as well; a new sampler would otherwise repeat.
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
    // The names go into the patterns unescaped, so they must be plain identifiers.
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
    // Any use that is neither a declaration nor a plain read breaks the sum. One declaration and
    // two plain reads give 3 = 1 + 2; one more read at an offset makes 4 uses and the answer
    // false.
    return plainReads > 0 && uses == declarations + plainReads && assignments == 1 && handedOn == 1 && quadInPlace;
}

bool nearestSamplingIsExact(const SampledInput& input, const float* quad, ImageSize outputSize) {
    // A 640x480 input turned by a quarter fits a 480x640 output.
    const ImageSize turned = rotationSwapsWidthAndHeight(input.rotation) ? ImageSize{input.size.height, input.size.width}
                                                                         : input.size;
    const QuadCoordinates& corners = textureCoordinatesForRotation(input.rotation);
    // The floats are compared exactly, so corners off by the slightest amount count as not exact.
    // Both quad and input.corners must point to eight floats.
    return input.readAtOwnCoordinate && turned == outputSize && std::equal(kFullFrameQuad.begin(), kFullFrameQuad.end(), quad) &&
           std::equal(corners.begin(), corners.end(), input.corners);
}

std::optional<PixelRect> outputPixelsReading(const SampledInput& input, const float* quad, ImageSize outputSize,
                                             const TextureArea& area) {
    // Only the geometry matters here, so the copy passes the shader test whatever the caller
    // found.
    SampledInput aligned = input;
    aligned.readAtOwnCoordinate = true;
    if (!nearestSamplingIsExact(aligned, quad, outputSize)) {
        return std::nullopt;
    }
    // rotatePoint() maps output to input coordinates by quarter turns and flips, an affine map:
    // its inverse takes the area's corners back to the output.
    const Point origin = rotatePoint({0, 0}, input.rotation);
    const Point acrossEnd = rotatePoint({1, 0}, input.rotation);
    const Point downEnd = rotatePoint({0, 1}, input.rotation);
    const Point across{acrossEnd.x - origin.x, acrossEnd.y - origin.y};
    const Point down{downEnd.x - origin.x, downEnd.y - origin.y};
    // Quarter turns and flips keep areas, so this is 1 or -1 and the divisions below are defined.
    const double determinant = across.x * down.y - across.y * down.x;
    double low[2] = {1.0, 1.0};
    double high[2] = {0.0, 0.0};
    for (const Point corner : {Point{area.left, area.top}, Point{area.right, area.top}, Point{area.left, area.bottom},
                               Point{area.right, area.bottom}}) {
        const Point offset{corner.x - origin.x, corner.y - origin.y};
        // Cramer's rule solves corner = origin + x * across + y * down. For kRotateLeft the input
        // point (0.25, 0) has offset (-0.75, 0) and comes from output (0, 0.75).
        const double output[2] = {(offset.x * down.y - offset.y * down.x) / determinant,
                                  (across.x * offset.y - across.y * offset.x) / determinant};
        for (int axis = 0; axis < 2; ++axis) {
            low[axis] = std::min(low[axis], output[axis]);
            high[axis] = std::max(high[axis], output[axis]);
        }
    }
    // Pixel n's centre is at (n + 0.5) / size.
    const int sizes[2] = {outputSize.width, outputSize.height};
    int first[2];
    int last[2];
    for (int axis = 0; axis < 2; ++axis) {
        // With 100 pixels and a span of 0.25 to 0.5, floor(24.5) - 1 gives 23 and ceil(49.5) + 1
        // gives 51, so 29 pixels are reported. The limits keep the range inside 0 to 99.
        first[axis] = std::max(0, static_cast<int>(std::floor(low[axis] * sizes[axis] - 0.5)) - 1);
        last[axis] = std::min(sizes[axis] - 1, static_cast<int>(std::ceil(high[axis] * sizes[axis] - 0.5)) + 1);
    }
    return PixelRect{first[0], first[1], std::max(0, last[0] - first[0] + 1), std::max(0, last[1] - first[1] + 1)};
}

void sampleNearestAtUnit(int unit, bool nearest) {
    // Sampler 0 detaches the object, and the texture's own settings apply again.
    glBindSampler(static_cast<GLuint>(unit), nearest ? nearestSampler() : 0);
}

}  // namespace zanvio
