/*
 * Grades a test picture through a lookup table and compares the result with the same grade
 * computed directly on each pixel. The grade function builds the table picture and also supplies
 * the expected values, so both come from one definition. The table is attached to the filter
 * before the main picture is rendered.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "gpu/filters/colour_lookup_filter.h"
#include "gpu/picture_sources.h"
#include "gpu/still_render.h"
#include "tests/support/gpu_reference.h"
#include "tests/support/lookup_fixture.h"

namespace zanvio {
namespace {

struct GradeCase {
    const char* name;
    // Maps red, green and blue in 0..1 to graded values in the same range.
    testing::ColourGrade grade;
};

const GradeCase kGrades[] = {
    {"Identity", [](double r, double g, double b) { return std::array<double, 3>{r, g, b}; }},
    // Inverting blue makes the tile order run backwards, so a wrong tile shows.
    {"Inverse", [](double r, double g, double b) { return std::array<double, 3>{1 - r, 1 - g, 1 - b}; }},
    {"Swizzle", [](double r, double g, double b) { return std::array<double, 3>{b, r, g}; }},
};

class Lookup : public ::testing::TestWithParam<GradeCase> {};

TEST_P(Lookup, GradesEveryColourAndKeepsAlpha) {
    const auto& grade = GetParam().grade;
    RgbaImage input = testing::smoothPattern(64, 48);
    // Starts at the first alpha byte and steps 8 bytes, or two pixels. Expected colours ignore
    // alpha, so scaling colour by 100/255 would fail.
    for (size_t i = 3; i < input.pixels.size(); i += 8) {
        input.pixels[i] = 100;  // every other pixel half transparent
    }
    auto lookup = std::make_shared<ColourLookupFilter>();
    StillPictureSource table(testing::lookupPicture(grade));
    attachStillPicture(table, lookup);
    const RgbaImage output = renderStill(input, lookup, 0);

    ASSERT_EQ(output.pixels.size(), input.pixels.size());
    double largest = 0;
    for (size_t i = 0; i < input.pixels.size(); i += 4) {
        // Bytes become fractions for the grade and are scaled back by 255 below: Inverse turns 200
        // into 55.
        const auto expected = grade(input.pixels[i] / 255.0, input.pixels[i + 1] / 255.0, input.pixels[i + 2] / 255.0);
        for (size_t c = 0; c < 3; ++c) {
            largest = std::max(largest, std::abs(output.pixels[i + c] - 255 * expected[c]));
        }
        // Alpha must match exactly, while colours may differ by up to 1.5 levels.
        ASSERT_EQ(output.pixels[i + 3], input.pixels[i + 3]) << "alpha at byte " << i;
    }
    EXPECT_LE(largest, 1.5) << "largest difference in 0..255";
}

// Uses the grade's name as the test suffix, so a failure tells which grade broke.
INSTANTIATE_TEST_SUITE_P(Grades, Lookup, ::testing::ValuesIn(kGrades),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

}  // namespace
}  // namespace zanvio
