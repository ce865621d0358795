/*
 * Renders small synthetic pictures through the special filters with renderStill and compares
 * single output pixels with values worked out from each filter's formula. Where a pixel can't show
 * the point, a test reads the uniforms last uploaded or the rotation announced to a target. Each
 * test builds its own filters, so only repeated renders within one test share filter state.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "distortions/special_filters.h"
#include "gpu/picture_sources.h"
#include "gpu/rotation.h"
#include "gpu/still_render.h"
#include "tests/support/gpu_reference.h"

namespace zanvio {
namespace {

RgbaImage uniformPicture(int width, int height, uint8_t grey, uint8_t alpha = 255) {
    RgbaImage image(width, height);
    for (size_t n = 0; n < image.pixels.size(); n += 4) {
        image.pixels[n] = image.pixels[n + 1] = image.pixels[n + 2] = grey;
        image.pixels[n + 3] = alpha;
    }
    return image;
}

// A test target that only records the rotation it is told.
struct RotationProbe : FrameTarget {
    void setInputSize(ImageSize, int) override {}
    void setInputFramebuffer(FramebufferPtr, int) override {}
    void setInputRotation(int code, int index) override { told.emplace_back(code, index); }
    void newFrameReady(MediaTime, int) override {}
    std::vector<std::pair<int, int>> told;
};

TEST(SpecialUniformPictures, KeepTheirLookWhereTheFormulasSaySo) {
    struct Case {
        const char* what;
        std::shared_ptr<ImageFilter> filter;
        uint8_t grey;
        uint8_t expected;
    };
    const Case cases[] = {
        {"a strong blur keeps a uniform picture", std::make_shared<StrongBlurFilter>(), 90, 90},
        {"a large strong blur too", [] {
             auto blur = std::make_shared<StrongBlurFilter>();
             blur->setBlurSize(30.0);
             return std::static_pointer_cast<ImageFilter>(blur);
         }(), 90, 90},
        {"the woozy blur keeps it", std::make_shared<MugWoozyEffect>(), 200, 200},
        {"a sketch of a flat picture is white", std::make_shared<MugSketchEffect>(), 70, 255},
    };
    for (const Case& c : cases) {
        const RgbaImage output = renderStill(uniformPicture(40, 64, c.grey, 128), c.filter, kNoRotation);
        ASSERT_FALSE(output.empty()) << c.what;
        EXPECT_NEAR(output.pixel(20, 32)[0], c.expected, 1) << c.what;
        // The corner is checked too because there a blur reaches past the picture's edge, where
        // samples of another shade would change it while the centre stayed right.
        EXPECT_NEAR(output.pixel(0, 0)[0], c.expected, 1) << c.what;
    }
}

TEST(SpecialStrongBlur, SamplesReachFourTenthsOfTheBlurSizeWithTheListedWeights) {
    // One bright column: vertically the picture is uniform, so only the horizontal pass shows.
    RgbaImage input = uniformPicture(21, 8, 0);
    for (int j = 0; j < 8; ++j) input.pixel(10, j)[0] = 250;
    auto blur = std::make_shared<StrongBlurFilter>();
    blur->setBlurSize(10.0);  // farthest samples 4 texels out, on texel centres
    const RgbaImage output = renderStill(input, blur, kNoRotation);
    // Centre first, then outwards. Counting both sides, 0.162 + 2 x (0.151 + 0.126 + 0.092 +
    // 0.050) = 1, which is why a uniform picture keeps its shade.
    const double weights[] = {0.162, 0.151, 0.126, 0.092, 0.050};
    // Column 10 is the middle of 21, so both directions have room: the expected values run from
    // 40.5 at the centre to 12.5 four texels out.
    for (int k = 0; k <= 4; ++k) {
        EXPECT_NEAR(output.pixel(10 + k, 4)[0], 250 * weights[k], 1.5) << "texel " << k;
        EXPECT_NEAR(output.pixel(10 - k, 4)[0], 250 * weights[k], 1.5) << "texel -" << k;
    }
    EXPECT_EQ(output.pixel(10, 4)[3], 255);
}

TEST(SpecialNoise, RandomTakesOneOfTheHundredAndOneStepsAfterEveryFrame) {
    auto noise = std::make_shared<NoiseFilter>();
    const RgbaImage input = uniformPicture(16, 16, 128);
    std::set<int> seen;
    for (int frame = 0; frame < 40; ++frame) {
        renderStill(input, noise, kNoRotation);
        const double random = noise->random();
        const double hundredths = random * 100;
        EXPECT_NEAR(hundredths, std::round(hundredths), 1e-9);
        EXPECT_GE(random, 0.0);
        EXPECT_LE(random, 1.0);
        seen.insert(static_cast<int>(std::lround(hundredths)));
        EXPECT_EQ(noise->uploadedValue(noise->uniformLocation("random")), (std::vector<float>{static_cast<float>(random)}));
    }
    // If the steps are equally likely, 40 draws give about 33 different ones, so 10 leaves ample
    // room for chance.
    EXPECT_GT(seen.size(), 10u);
}

TEST(SpecialNoise, GrainIsTheOverlayOfAGreyBetweenPointTwoAndPointEight) {
    auto noise = std::make_shared<NoiseFilter>();
    const RgbaImage output = renderStill(uniformPicture(32, 32, 64), noise, kNoRotation);
    // Base 0.25 below one half: overlay is 2 o b, so o in 0.2..0.8 gives 0.1..0.4.
    for (size_t n = 0; n < output.pixels.size(); n += 4) {
        // With 64 as the base, 2 x 0.2 x 64 is 25.6 and 2 x 0.8 x 64 is 102.4; the limits leave
        // about 1.6 for rounding.
        ASSERT_GE(output.pixels[n], 24);
        ASSERT_LE(output.pixels[n], 104);
        ASSERT_EQ(output.pixels[n + 3], 255);
    }
}

TEST(SpecialToon, PosterisesToTenLevelsAwayFromEdges) {
    auto toon = std::make_shared<MugSmoothToonEffect>();
    for (const auto& [in, out] : {std::pair{112, 102}, {117, 128}}) {  // 0.44 -> 0.4, 0.46 -> 0.5
        const RgbaImage output = renderStill(uniformPicture(24, 24, static_cast<uint8_t>(in)), toon, kNoRotation);
        EXPECT_NEAR(output.pixel(12, 12)[0], out, 1) << in;
    }
}

TEST(SpecialToon, EdgesReachingTheThresholdTurnBlack) {
    // Only the red channel steps, from 40 to 220 between columns 11 and 12. Column 12 touches the
    // step and turns black; column 20 is far from it and shows 220 posterised to level 0.9, about
    // 230.
    RgbaImage input = uniformPicture(24, 24, 40);
    for (int j = 0; j < 24; ++j)
        for (int i = 12; i < 24; ++i) input.pixel(i, j)[0] = 220;
    auto toon = std::make_shared<MugSmoothToonEffect>();
    const RgbaImage output = renderStill(input, toon, kNoRotation);
    EXPECT_EQ(output.pixel(12, 12)[0], 0);
    EXPECT_GT(output.pixel(20, 12)[0], 200);
}

TEST(SpecialPolkaDots, CellCornersAreBlackAndCentresKeepTheirColour) {
    auto dots = std::make_shared<MugPolkaDotFilter>();
    dots->setFractionalWidthOfPixel(0.1);  // cells of 10 x 10 pixels on a 100 x 160 frame
    const RgbaImage output = renderStill(uniformPicture(100, 160, 180), dots, kNoRotation);
    EXPECT_EQ(output.pixel(0, 0)[0], 0);
    EXPECT_EQ(output.pixel(9, 9)[0], 0);
    EXPECT_NEAR(output.pixel(5, 5)[0], 180, 1);
    EXPECT_NEAR(output.pixel(45, 85)[0], 180, 1);
    EXPECT_EQ(output.pixel(45, 80)[0], 0);  // the square cell's corner, not a 10 x 16 one
}

TEST(SpecialCrop, EveryNewTargetIsToldRotationFive) {
    auto crop = std::make_shared<ZedCropFilter>();
    auto probe = std::make_shared<RotationProbe>();
    // No frame is rendered, so the one recorded rotation must come from addTarget itself, for
    // input 0.
    crop->addTarget(probe);
    EXPECT_EQ(probe->told, (std::vector<std::pair<int, int>>{{kRotateRightFlipVertical, 0}}));
    EXPECT_EQ(crop->cropRegion(), CropRegion{});
}

TEST(SpecialCrop, ARegionKeepsThatPartOfTheTurnedFrame) {
    const RgbaImage input = testing::smoothPattern(60, 100);
    // Turned right, the 60 x 100 input is 100 x 60, and half of each side leaves 50 x 30.
    auto crop = std::make_shared<CropFilter>(CropRegion{0.25, 0.5, 0.5, 0.5});
    const RgbaImage output = renderStill(input, crop, kRotateRight);
    ASSERT_EQ(output.width, 50);
    ASSERT_EQ(output.height, 30);
    // Output (x, y) of the crop is (0.25 + 0.5 x, 0.5 + 0.5 y) of the turned frame.
    const Point t = testing::textureCoordinateAt({0.25 + 0.5 * 10.5 / 50, 0.5 + 0.5 * 7.5 / 30}, kRotateRight);
    // The centre of pixel (10, 7) is (0.355, 0.625) in the turned frame; t is that point mapped
    // back to the input, which is sampled there as the reference.
    const auto expected = testing::sampleBilinear(input, t.x, t.y);
    EXPECT_NEAR(output.pixel(10, 7)[0], expected[0], 2);
    EXPECT_NEAR(output.pixel(10, 7)[1], expected[1], 2);
}

TEST(SpecialTwoPass, FirstPassStepsAlongTheOutputsVerticalAxis) {
    auto blur = std::make_shared<StrongBlurFilter>();
    renderStill(uniformPicture(40, 80, 10), blur, kRotateRight);  // output 80 x 40
    const auto offsets = [](TexelStepPass& pass) {
        return std::pair{pass.uploadedValue(pass.uniformLocation("texelWidthOffset")),
                         pass.uploadedValue(pass.uniformLocation("texelHeightOffset"))};
    };
    // The first pass still reads the unturned 40 x 80 input, where the output's vertical axis runs
    // along the width, hence a step of 1/40 in x. The second reads the turned picture and steps
    // 1/80 along its width.
    EXPECT_EQ(offsets(blur->firstPass()), (std::pair{std::vector<float>{1.0f / 40}, std::vector<float>{0.0f}}));
    EXPECT_EQ(offsets(blur->secondPass()), (std::pair{std::vector<float>{1.0f / 80}, std::vector<float>{0.0f}}));
    // Reusing the filter with another rotation shows that the offsets are worked out again: the
    // first pass now steps 1/80 in y.
    renderStill(uniformPicture(40, 80, 10), blur, kNoRotation);  // output 40 x 80
    EXPECT_EQ(offsets(blur->firstPass()), (std::pair{std::vector<float>{0.0f}, std::vector<float>{1.0f / 80}}));
}

}  // namespace
}  // namespace zanvio
