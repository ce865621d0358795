/*
 * Computes on the CPU what a GPU pass should draw and compares the two pixel by pixel. For an
 * output pixel's middle, the rotation gives the input texture coordinate, the mapping under test
 * moves it, and a bilinear sample there is the expected colour. Positions are normalised
 * throughout, so output and input may differ in size.
 */
#include "tests/support/gpu_reference.h"

#include <algorithm>
#include <cmath>

#include "gpu/rotation.h"

namespace zanvio::testing {

RgbaImage smoothPattern(int width, int height) {
    RgbaImage image(width, height);
    for (int j = 0; j < height; ++j) {
        for (int i = 0; i < width; ++i) {
            const double x = (i + 0.5) / width;
            const double y = (j + 0.5) / height;
            uint8_t* pixel = image.pixel(i, j);
            // Red grows only with x and green only with y, both between 20 and 235, so the pair
            // tells where a sample came from.
            pixel[0] = static_cast<uint8_t>(std::lround(20 + 215 * x));
            pixel[1] = static_cast<uint8_t>(std::lround(20 + 215 * y));
            pixel[2] = static_cast<uint8_t>(std::lround(128 + 100 * std::sin(3.0 * x + 2.0 * y)));
            pixel[3] = 255;
        }
    }
    return image;
}

Colour sampleBilinear(const RgbaImage& image, double x, double y) {
    // Turns a texture coordinate into a pixel index: at width 4, x = 0.5 becomes 1.5, halfway
    // between pixels 1 and 2, and x = 0 becomes -0.5, clamped to pixel 0.
    const double fx = std::clamp(x * image.width - 0.5, 0.0, image.width - 1.0);
    const double fy = std::clamp(y * image.height - 0.5, 0.0, image.height - 1.0);
    const int x0 = static_cast<int>(std::floor(fx));
    const int y0 = static_cast<int>(std::floor(fy));
    const int x1 = std::min(x0 + 1, image.width - 1);
    const int y1 = std::min(y0 + 1, image.height - 1);
    const double ax = fx - x0;
    const double ay = fy - y0;
    Colour colour{};
    for (int c = 0; c < 4; ++c) {
        const double top = image.pixel(x0, y0)[c] * (1 - ax) + image.pixel(x1, y0)[c] * ax;
        const double bottom = image.pixel(x0, y1)[c] * (1 - ax) + image.pixel(x1, y1)[c] * ax;
        // Left unrounded, so the reference adds no rounding error of its own to the comparison.
        colour[static_cast<size_t>(c)] = top * (1 - ay) + bottom * ay;
    }
    return colour;
}

Point textureCoordinateAt(Point output, int rotation) {
    // Interpolate the quad's corner coordinates bilinearly, exactly as the rasteriser does.
    const QuadCoordinates& corners = textureCoordinatesForRotation(rotation);
    // Corners 0 and 1 span the edge at output y = 0, corners 2 and 3 the edge at y = 1; each takes
    // two numbers, x then y.
    const auto corner = [&](int index) { return Point{corners[index * 2], corners[index * 2 + 1]}; };
    const Point bottom{corner(0).x + (corner(1).x - corner(0).x) * output.x,
                       corner(0).y + (corner(1).y - corner(0).y) * output.x};
    const Point top{corner(2).x + (corner(3).x - corner(2).x) * output.x,
                    corner(2).y + (corner(3).y - corner(2).y) * output.x};
    return {bottom.x + (top.x - bottom.x) * output.y, bottom.y + (top.y - bottom.y) * output.y};
}

namespace {

double largestDifference(const Colour& a, const Colour& b) {
    double largest = 0.0;
    for (size_t c = 0; c < 4; ++c) {
        largest = std::max(largest, std::abs(a[c] - b[c]));
    }
    return largest;
}

}  // namespace

Comparison compareWithReference(const RgbaImage& output, const RgbaImage& input, int rotation,
                                const Mapping& mapping, double tolerance) {
    Comparison result;
    const auto referenceAt = [&](double x, double y) {
        const Point t = textureCoordinateAt({x, y}, rotation);
        const Point s = mapping(t);
        return sampleBilinear(input, s.x, s.y);
    };
    for (int j = 0; j < output.height; ++j) {
        for (int i = 0; i < output.width; ++i) {
            const double x = (i + 0.5) / output.width;
            // Row 0 of the output picture counts as the quad's edge at y = 0, so the picture's
            // rows must come in that order.
            const double y = (j + 0.5) / output.height;
            const Colour expected = referenceAt(x, y);
            // Where the reference moves by more than a few levels within half a pixel, a float
            // rounding on the GPU can pick the other side: not comparable.
            const double stepX = 0.5 / output.width;
            const double stepY = 0.5 / output.height;
            double steepness = 0.0;
            // Looks half a pixel to either side and up and down. With an unrotated smoothPattern
            // 100 pixels wide and the identity mapping, red moves by about 1.1 levels over that
            // distance, well below the limit of 6.
            for (const auto& [dx, dy] : {std::pair{stepX, 0.0}, {-stepX, 0.0}, {0.0, stepY}, {0.0, -stepY}}) {
                steepness = std::max(steepness, largestDifference(expected, referenceAt(x + dx, y + dy)));
            }
            if (steepness > 6.0) {
                // Counted, so that a caller can tell a good match from one where hardly anything
                // was compared; compared and skipped add up to the output's pixels.
                ++result.skipped;
                continue;
            }
            const uint8_t* pixel = output.pixel(i, j);
            const Colour actual{double(pixel[0]), double(pixel[1]), double(pixel[2]), double(pixel[3])};
            const double error = largestDifference(expected, actual);
            // Includes errors within the tolerance, so it can be above 0 with no mismatches.
            result.largestError = std::max(result.largestError, error);
            ++result.compared;
            if (error > tolerance) {
                ++result.mismatched;
            }
        }
    }
    return result;
}

}  // namespace zanvio::testing
