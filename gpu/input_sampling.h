#pragma once

#include <optional>
#include <string>

#include "base/geometry.h"
#include "gpu/rotation.h"

namespace zanvio {

// The names one input of a shader filter goes by: its sampler, the varying it may be read at, and
// the vertex attribute that varying is handed on from.
struct InputNames {
    const char* sampler;
    const char* coordinate;
    const char* attribute;
};

// Whether the shaders read the input only at its interpolated coordinate: every use of the
// sampler in the fragment shader is a plain read at the varying, and the vertex shader hands both
// the varying and the quad's corners on unchanged. Anything else (offsets, warped or computed
// positions, the sampler handed to a function, a transformed quad) counts as reading elsewhere.
bool readsOnlyAtOwnCoordinate(const std::string& vertexShader, const std::string& fragmentShader,
                              const InputNames& input);

// One input of a draw, as the filter knows it.
struct SampledInput {
    bool readAtOwnCoordinate;
    ImageSize size;
    int rotation;
    // The four x,y corners the quad hands the input's coordinate.
    const float* corners;
};

// Linear filtering at a texel's centre returns that texel, so nearest sampling gives the very same
// picture, at about half the cost on a software rasteriser, wherever every output pixel centre
// lands on an input texel centre: the input is read only at its own coordinate, the quad covers
// the output with the rotation's corners, and the input, turned, is exactly as large as the output.
// The quad is given as its four x,y clip-space corners.
bool nearestSamplingIsExact(const SampledInput& input, const float* quad, ImageSize outputSize);

// A part of an input in texture coordinates.
struct TextureArea {
    double left;
    double top;  // the smaller y
    double right;
    double bottom;
};

// Output pixels from the first row and column: x, y, and how many across and down.
struct PixelRect {
    int x;
    int y;
    int width;
    int height;
};

// The output pixels whose centres read the input inside the area, a pixel wider all round for
// rounding, where every pixel centre lands on a texel centre as nearestSamplingIsExact() asks
// (the input's own reads aside); nothing otherwise.
std::optional<PixelRect> outputPixelsReading(const SampledInput& input, const float* quad, ImageSize outputSize,
                                             const TextureArea& area);

// Samples the texture bound at the unit nearest, or with its own (linear) filtering. Units left
// nearest must be set back before another draw binds textures there.
void sampleNearestAtUnit(int unit, bool nearest);

}  // namespace zanvio
