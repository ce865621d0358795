/*
 * Checks convertRgbaToYuv420 from three sides: flat colours against known values, a hand-made
 * picture with padded rows, and pseudo-random pictures against the bt601 formulas. The first two
 * allow a difference of 1 from rounded reference numbers, while the last demands equality with the
 * per-sample functions. Each test owns its plane buffers and passes them as pointers followed by
 * the luma, blue and red strides.
 */
#include <gtest/gtest.h>

#include <array>
#include <utility>
#include <vector>

#include "media/rgba_to_yuv.h"

namespace zanvio {
namespace {

struct Yuv {
    int y;
    int cb;
    int cr;
};

// Converts a picture of one colour and returns the top-left luma and chroma samples.
Yuv convertFlat(std::array<uint8_t, 3> rgb) {
    RgbaImage picture(4, 2);
    for (int x = 0; x < 4; ++x) {
        for (int y = 0; y < 2; ++y) {
            uint8_t* pixel = picture.pixel(x, y);
            pixel[0] = rgb[0];
            pixel[1] = rgb[1];
            pixel[2] = rgb[2];
            pixel[3] = 255;
        }
    }
    // A 4x2 picture needs 8 luma samples but only 2 of each chroma, one per 2x2 block, so the
    // strides below are 4, 2 and 2.
    std::vector<uint8_t> luma(4 * 2), blue(2), red(2);
    convertRgbaToYuv420(picture, {luma.data(), blue.data(), red.data(), 4, 2, 2});
    for (const uint8_t sample : luma) {
        EXPECT_EQ(sample, luma[0]);
    }
    return {luma[0], blue[0], red[0]};
}

TEST(RgbaToYuv, GivesTheStudioRangeBt601ColoursOfTheTags) {
    const struct {
        std::array<uint8_t, 3> rgb;
        Yuv expected;
    } cases[] = {
        {{0, 0, 0}, {16, 128, 128}},     {{255, 255, 255}, {235, 128, 128}}, {{128, 128, 128}, {126, 128, 128}},
        {{255, 0, 0}, {82, 90, 240}},    {{0, 255, 0}, {145, 54, 34}},       {{0, 0, 255}, {41, 240, 110}},
    };
    for (const auto& [rgb, expected] : cases) {
        const Yuv result = convertFlat(rgb);
        EXPECT_NEAR(result.y, expected.y, 1) << int(rgb[0]) << "," << int(rgb[1]) << "," << int(rgb[2]);
        EXPECT_NEAR(result.cb, expected.cb, 1) << int(rgb[0]) << "," << int(rgb[1]) << "," << int(rgb[2]);
        EXPECT_NEAR(result.cr, expected.cr, 1) << int(rgb[0]) << "," << int(rgb[1]) << "," << int(rgb[2]);
    }
}

TEST(RgbaToYuv, ChromaIsTheMeanOfItsTwoByTwoPixelsAndRowsKeepTheirPlace) {
    // Left block: red above, blue below; right block all black. Strides wider than the rows.
    RgbaImage picture(4, 2);
    // Only one channel per pixel is set, so the expected values depend on a new RgbaImage starting
    // with its colour channels at zero.
    for (int x = 0; x < 2; ++x) {
        picture.pixel(x, 0)[0] = 255;
        picture.pixel(x, 1)[2] = 255;
    }
    std::vector<uint8_t> luma(8 * 2, 0), blue(3, 0), red(3, 0);
    convertRgbaToYuv420(picture, {luma.data(), blue.data(), red.data(), 8, 3, 3});
    EXPECT_NEAR(luma[0], 82, 1);
    // With a luma stride of 8, index 8 is the first sample of the second row, the blue one.
    EXPECT_NEAR(luma[8], 41, 1);
    EXPECT_EQ(luma[2], 16);
    EXPECT_EQ(luma[4], 0);  // past the row: untouched
    // Mean of red and blue: (90 + 240) / 2 and (240 + 110) / 2.
    EXPECT_NEAR(blue[0], 165, 1);
    EXPECT_NEAR(red[0], 175, 1);
    EXPECT_EQ(blue[1], 128);
    EXPECT_EQ(red[1], 128);
    // Two chroma samples fill a row of stride 3, so index 2 is padding and must keep its initial
    // zero.
    EXPECT_EQ(blue[2], 0);
}

TEST(RgbaToYuv, EveryWidthGivesEachSampleItsFormulasValue) {
    // Widths below, at and between the blocks of pixels converted together, so both the whole
    // blocks and the pixels left over are checked against the formulas, sample by sample.
    uint32_t state = 2024;
    for (const int width : {2, 6, 8, 10, 16, 22, 720}) {
        RgbaImage picture(width, 4);
        for (uint8_t& byte : picture.pixels) {
            // The fixed seed and wrapping unsigned arithmetic repeat the same bytes on every run.
            // Alpha is random too, so a result that depended on it would miss the formulas, which
            // take only three channels.
            state = state * 1664525u + 1013904223u;
            byte = static_cast<uint8_t>(state >> 24);
        }
        const int half = width / 2;
        std::vector<uint8_t> luma(static_cast<size_t>(width) * 4), blue(static_cast<size_t>(half) * 2),
            red(static_cast<size_t>(half) * 2);
        convertRgbaToYuv420(picture, {luma.data(), blue.data(), red.data(), width, half, half});
        // Mismatches are counted so that a failure prints one message per width; width 720 alone
        // compares 4320 samples.
        int wrong = 0;
        for (int y = 0; y < 4; ++y) {
            for (int x = 0; x < width; ++x) {
                const uint8_t* p = picture.pixel(x, y);
                wrong += luma[static_cast<size_t>(y * width + x)] != bt601::luma(p[0], p[1], p[2]);
            }
        }
        for (int y = 0; y < 2; ++y) {
            for (int x = 0; x < half; ++x) {
                // The four pixels are summed without dividing, as the OfFour formulas take totals.
                // At width 6, x = 2 and y = 1 cover columns 4 and 5 of rows 2 and 3, compared with
                // chroma index 1 * 3 + 2 = 5.
                int sums[3] = {0, 0, 0};
                for (const auto& [dx, dy] : {std::pair{0, 0}, {1, 0}, {0, 1}, {1, 1}}) {
                    for (int channel = 0; channel < 3; ++channel) {
                        sums[channel] += picture.pixel(2 * x + dx, 2 * y + dy)[channel];
                    }
                }
                const auto at = static_cast<size_t>(y * half + x);
                wrong += blue[at] != bt601::blueOfFour(sums[0], sums[1], sums[2]);
                wrong += red[at] != bt601::redOfFour(sums[0], sums[1], sums[2]);
            }
        }
        EXPECT_EQ(wrong, 0) << "width " << width;
    }
}

}  // namespace
}  // namespace zanvio
