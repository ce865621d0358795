#pragma once

#include <array>
#include <functional>

#include "base/geometry.h"
#include "media/picture_file.h"

namespace zanvio::testing {

using Colour = std::array<double, 4>;  // 0..255 per channel
using Mapping = std::function<Point(Point t)>;

// A smooth, asymmetric colour pattern: every channel varies slowly, so a sample's colour shows
// where it was taken.
RgbaImage smoothPattern(int width, int height);

// Bilinear sample at texture coordinate (x, y) with clamp-to-edge; pixel centres at (i + 0.5) / W.
Colour sampleBilinear(const RgbaImage& image, double x, double y);

// The input texture coordinate the full-frame quad hands an output position for a rotation code.
Point textureCoordinateAt(Point output, int rotation);

struct Comparison {
    int compared = 0;
    int skipped = 0;
    int mismatched = 0;
    double largestError = 0.0;
};

// Compares a GPU output with the CPU reference of a mapping from input coordinate to sample
// coordinate. Pixels whose reference changes steeply within a pixel (edges of the mapping) are
// skipped; the others may differ by at most tolerance (0..255) per channel.
Comparison compareWithReference(const RgbaImage& output, const RgbaImage& input, int rotation,
                                const Mapping& mapping, double tolerance);

}  // namespace zanvio::testing
