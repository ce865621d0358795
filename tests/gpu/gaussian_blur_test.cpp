/*
 * Blurs a picture holding one bright column and compares the row it spreads into with normal
 * weights worked out on the CPU. The number of taps comes from the radius given at construction,
 * and the second test shows that a radius set later changes the weights but not that number.
 * Results are read from row 4, to both sides of column 12 in the first test.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "gpu/filters/gaussian_blur_filter.h"
#include "gpu/rotation.h"
#include "gpu/still_render.h"

namespace zanvio {
namespace {

// One bright column on black: vertically uniform, so the horizontal pass alone shapes the row.
RgbaImage brightColumn() {
    RgbaImage input(25, 8);
    for (int j = 0; j < 8; ++j) {
        for (int i = 0; i < 25; ++i) {
            input.pixel(i, j)[0] = i == 12 ? 240 : 0;
            input.pixel(i, j)[3] = 255;
        }
    }
    return input;
}

// Weight of the texel k steps from the centre, divided by the sum over the centre and both sides
// so that the spread keeps the column's total brightness. With sigma 0.5 and one tap the sum is
// 1.27, so the centre keeps 0.787 (189 of 240) and each neighbour gets 0.107 (about 26).
double gaussianShare(double sigma, int taps, int k) {
    double total = 1.0;
    for (int n = 1; n <= taps; ++n) {
        total += 2.0 * std::exp(-n * n / (2.0 * sigma * sigma));
    }
    return (k == 0 ? 1.0 : std::exp(-k * k / (2.0 * sigma * sigma))) / total;
}

TEST(GaussianBlur, SpreadsAColumnByTheNormalWeightsOutToThreeDeviations) {
    struct Case {
        double radius;
        int taps;
    };
    // Half a pixel's second tap weighs a third of a thousandth of the centre: it is left out.
    for (const Case c : {Case{0.5, 1}, Case{0.7, 2}, Case{1.0, 3}, Case{2.0, 6}}) {
        ASSERT_EQ(GaussianBlurFilter::tapsForRadius(c.radius), c.taps);
        const RgbaImage output = renderStill(brightColumn(), std::make_shared<GaussianBlurFilter>(c.radius), kNoRotation);
        // Runs one texel past the last tap, where black is expected, so an extra tap would show.
        for (int k = 0; k <= c.taps + 1; ++k) {
            const double expected = k <= c.taps ? 240.0 * gaussianShare(c.radius, c.taps, k) : 0.0;
            EXPECT_NEAR(output.pixel(12 + k, 4)[0], expected, 1.5) << "radius " << c.radius << ", texel " << k;
            EXPECT_NEAR(output.pixel(12 - k, 4)[0], expected, 1.5) << "radius " << c.radius << ", texel -" << k;
        }
    }
}

TEST(GaussianBlur, ALargerRadiusLaterIsCutToTheTapsItWasMadeFor) {
    auto blur = std::make_shared<GaussianBlurFilter>(0.5);
    blur->setBlurRadiusInPixels(2.0);
    const RgbaImage output = renderStill(brightColumn(), blur, kNoRotation);
    for (int k = 0; k <= 3; ++k) {
        // Sigma is now 2.0 but the sum still covers one tap: about 87 at the centre, 77 beside it,
        // then black.
        const double expected = k <= 1 ? 240.0 * gaussianShare(2.0, 1, k) : 0.0;
        EXPECT_NEAR(output.pixel(12 + k, 4)[0], expected, 1.5) << "texel " << k;
    }
}

}  // namespace
}  // namespace zanvio
