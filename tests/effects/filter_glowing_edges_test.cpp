/*
 * Runs the glowing-edges filter over horizontal brightness ramps and compares each inner pixel
 * with a value computed from the kernel. A ramp has the same slope everywhere, so one expected
 * level holds for the whole picture. A separate test pins the default kernel, on which that
 * arithmetic rests.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "effects/effects_manager.h"
#include "effects/filter_glowing_edges.h"
#include "gpu/still_render.h"

namespace zanvio {
namespace {

// Levels that change by `step` per column, the same on every row, with a fixed alpha.
RgbaImage columnRamp(int start, int step) {
    RgbaImage image(16, 8);
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            uint8_t* pixel = image.pixel(x, y);
            // The ramps used here stay within 0 to 255 over the 16 columns, so the cast never
            // wraps: the steepest ends at 16 * 15 = 240 and the darkening one at 240 - 60 = 180.
            pixel[0] = pixel[1] = pixel[2] = static_cast<uint8_t>(start + step * x);
            pixel[3] = 77;
        }
    }
    return image;
}

struct RampCase {
    const char* name;
    int start;
    int step;
};

class GlowingEdges : public ::testing::TestWithParam<RampCase> {};

TEST_P(GlowingEdges, GlowsWhereThePictureBrightensToTheRight) {
    const auto [name, start, step] = GetParam();
    const auto filter = EffectsManager::getGPUFilterClassInstance("FilterGlowingEdges");
    ASSERT_NE(filter, nullptr);
    const RgbaImage output = renderStill(columnRamp(start, step), filter, 0);
    ASSERT_EQ(output.width, 16);

    // Each kernel row sees the same two-column difference: 1.5 + 3 + 1.5 = 6 times it.
    const double edge = 6.0 * 2 * step / 255.0;
    // A step of 16 gives edge 0.753 and a level of about 168, a step of 4 about 28.5. For a step
    // of -4 the sum is negative and clamps to 0, so darkening stays black.
    const double expected = 255 * std::clamp((edge + edge * edge) / 2, 0.0, 1.0);
    for (int y = 0; y < output.height; ++y) {
        // The first and last columns are left out because they lack a neighbour on one side. The
        // top and bottom rows can stay in, as all rows are equal.
        for (int x = 1; x + 1 < output.width; ++x) {
            const uint8_t* pixel = output.pixel(x, y);
            EXPECT_NEAR(pixel[0], expected, 1.5) << x << "," << y;
            EXPECT_EQ(pixel[0], pixel[2]);
            EXPECT_EQ(pixel[3], 77) << "the centre's alpha";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Ramps, GlowingEdges,
                         ::testing::Values(RampCase{"Uniform", 140, 0}, RampCase{"Brightening", 20, 4},
                                           RampCase{"Darkening", 240, -4}, RampCase{"Steep", 0, 16}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(GlowingEdgesKernel, DefaultsToTheHorizontalEdgeKernel) {
    FilterGlowingEdges filter;
    const Matrix3 expected{{-1.5f, 0.0f, 1.5f, -3.0f, 0.0f, 3.0f, -1.5f, 0.0f, 1.5f}};
    EXPECT_EQ(filter.convolutionKernel(), expected);
    // Read without drawing, so the constructor must already have set the uniform, with the nine
    // values in the matrix's own order.
    EXPECT_EQ(filter.uploadedValue(filter.uniformLocation("convolutionMatrix")),
              std::vector<float>(expected.values.begin(), expected.values.end()));
}

}  // namespace
}  // namespace zanvio
