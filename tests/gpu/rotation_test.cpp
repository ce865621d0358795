/*
 * Holds the rotation codes to one table of formulas, checking the interpolated quad coordinates,
 * the point rotation and the swap of sides against it. A second test pins down what codes outside
 * the table do.
 */
#include <gtest/gtest.h>

#include "gpu/rotation.h"
#include "tests/support/gpu_reference.h"

namespace zanvio {
namespace {


// Each code's texture coordinate at output position (x, y), and its point rotation.
struct RotationRow {
    int code;
    // Takes and returns positions as fractions of the picture, so no size is involved.
    Point (*texture)(double x, double y);
    bool swaps;
};

// For example, code 1 sends (0.2, 0.7) to (1 - 0.7, 0.2) = (0.3, 0.2).
const RotationRow kRows[] = {
    {0, [](double x, double y) { return Point{x, y}; }, false},
    {1, [](double x, double y) { return Point{1 - y, x}; }, true},
    {2, [](double x, double y) { return Point{y, 1 - x}; }, true},
    {3, [](double x, double y) { return Point{x, 1 - y}; }, false},
    {4, [](double x, double y) { return Point{1 - x, y}; }, false},
    {5, [](double x, double y) { return Point{y, x}; }, true},
    {6, [](double x, double y) { return Point{1 - y, 1 - x}; }, true},
    {7, [](double x, double y) { return Point{1 - x, 1 - y}; }, false},
};

TEST(Rotation, QuadCoordinatesAndPointRotationFollowTheTable) {
    for (const auto& row : kRows) {
        SCOPED_TRACE(row.code);
        // The first point lands somewhere different under each of the eight codes, so two confused
        // codes cannot both pass.
        for (const Point p : {Point{0.2, 0.7}, Point{0.9, 0.1}, Point{0.5, 0.25}}) {
            const Point expected = row.texture(p.x, p.y);
            const Point quad = testing::textureCoordinateAt(p, row.code);
            // The quad's corners are stored as floats, hence a wider tolerance than for the point
            // rotation below.
            EXPECT_NEAR(quad.x, expected.x, 1e-6);
            EXPECT_NEAR(quad.y, expected.y, 1e-6);
            const Point rotated = rotatePoint(p, row.code);
            EXPECT_NEAR(rotated.x, expected.x, 1e-12);
            EXPECT_NEAR(rotated.y, expected.y, 1e-12);
        }
        EXPECT_EQ(rotationSwapsWidthAndHeight(row.code), row.swaps);
    }
}

// The two fallbacks differ: (0.2, 0.7) becomes (0.7, 0.2) as a point, while the drawn quad stays
// unrotated and keeps its sides.
TEST(Rotation, AnyOtherCodeMapsPointsAsFiveAndDrawsAsZero) {
    for (const int code : {-1, 8, 42}) {
        EXPECT_EQ(rotatePoint({0.2, 0.7}, code), rotatePoint({0.2, 0.7}, kRotateRightFlipVertical));
        EXPECT_EQ(textureCoordinatesForRotation(code), textureCoordinatesForRotation(kNoRotation));
        EXPECT_FALSE(rotationSwapsWidthAndHeight(code));
    }
}

}  // namespace
}  // namespace zanvio
