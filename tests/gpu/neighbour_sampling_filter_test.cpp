/*
 * Checks where a filter places its eight neighbour coordinates by drawing differences between
 * opposite neighbours on linear ramps. On such ramps the difference depends on the distance
 * between the samples and not on the position, so one expected value serves the whole interior.
 * The parameterised test covers the step derived from the frame under several rotations, and the
 * last test covers a step set by hand.
 */
#include <gtest/gtest.h>

#include "gpu/filters/neighbour_sampling_filter.h"
#include "gpu/rotation.h"
#include "gpu/still_render.h"

namespace zanvio {
namespace {

// Differences between opposite neighbours on ramps of 8 (across) and 16 (down) levels per texel,
// so a wrong step or a swapped axis changes the output.
constexpr const char* kNeighbourDifferences = R"(
precision highp float;
varying highp vec2 leftTextureCoordinate;
varying highp vec2 rightTextureCoordinate;
varying highp vec2 topTextureCoordinate;
varying highp vec2 bottomTextureCoordinate;
varying highp vec2 topLeftTextureCoordinate;
varying highp vec2 topRightTextureCoordinate;
varying highp vec2 bottomLeftTextureCoordinate;
varying highp vec2 bottomRightTextureCoordinate;
uniform sampler2D inputImageTexture;
vec4 at(vec2 p) { return texture2D(inputImageTexture, p); }
void main() {
    gl_FragColor = vec4(0.5 + at(rightTextureCoordinate).r - at(leftTextureCoordinate).r,
                        0.5 + at(bottomTextureCoordinate).g - at(topTextureCoordinate).g,
                        0.5 + at(topRightTextureCoordinate).r - at(bottomLeftTextureCoordinate).r,
                        0.5 + at(bottomRightTextureCoordinate).g - at(topLeftTextureCoordinate).g);
}
)";

// Red grows across and green grows down. At the 16x8 used here the largest values are 8 * 15 + 4 =
// 124 and 16 * 7 + 8 = 120, so neither ramp wraps around in its byte.
RgbaImage ramps(int width, int height) {
    RgbaImage image(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            uint8_t* pixel = image.pixel(x, y);
            pixel[0] = static_cast<uint8_t>(8 * x + 4);
            pixel[1] = static_cast<uint8_t>(16 * y + 8);
            pixel[3] = 255;
        }
    }
    return image;
}

class NeighbourSampling : public ::testing::TestWithParam<int> {};

TEST_P(NeighbourSampling, NeighboursAreOneInputTexelAway) {
    const int rotation = GetParam();
    auto filter = std::make_shared<NeighbourSamplingFilter>(kNeighbourDifferences);
    const RgbaImage output = renderStill(ramps(16, 8), filter, rotation);
    // A quarter turn swaps the output's sides, but the neighbours must still step along the
    // input's own axes for the values below to hold.
    ASSERT_EQ(output.width, rotationSwapsWidthAndHeight(rotation) ? 8 : 16);

    // Away from the clamped border every pair of neighbours is two texels apart on its ramp.
    for (int y = 1; y + 1 < output.height; ++y) {
        for (int x = 1; x + 1 < output.width; ++x) {
            const uint8_t* pixel = output.pixel(x, y);
            // Right minus left is two texels of 8 levels, so 16 above mid grey; bottom minus top
            // is two of 16, so 32. The diagonal pairs give the same amounts.
            EXPECT_NEAR(pixel[0], 128 + 16, 1) << x << "," << y;
            EXPECT_NEAR(pixel[1], 128 + 32, 1) << x << "," << y;
            EXPECT_NEAR(pixel[2], 128 + 16, 1) << x << "," << y;
            EXPECT_NEAR(pixel[3], 128 + 32, 1) << x << "," << y;
        }
    }
}

// One rotation that keeps the sides and two that swap them, which is where mixing up texel width
// and height would show.
INSTANTIATE_TEST_SUITE_P(Rotations, NeighbourSampling, ::testing::Values(kNoRotation, kRotateRight, kRotateRightFlipVertical));

TEST(NeighbourSampling, AFixedStepNoLongerFollowsTheFrame) {
    auto filter = std::make_shared<NeighbourSamplingFilter>(kNeighbourDifferences);
    // Steps of two input texels put opposite neighbours four apart. At pixel (8, 4) red is read at
    // columns 10 and 6, giving 84 - 52 = 32, and green at rows 6 and 2, giving 104 - 40 = 64.
    filter->setTexelWidth(2.0 / 16);
    filter->setTexelHeight(2.0 / 8);
    const RgbaImage output = renderStill(ramps(16, 8), filter, kNoRotation);
    const uint8_t* pixel = output.pixel(8, 4);
    EXPECT_NEAR(pixel[0], 128 + 32, 1);
    EXPECT_NEAR(pixel[1], 128 + 64, 1);
    EXPECT_EQ(filter->texelWidth(), 2.0 / 16);
}

}  // namespace
}  // namespace zanvio
