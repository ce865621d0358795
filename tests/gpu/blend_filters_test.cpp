/*
 * Renders the blend filters on small pictures and compares each output pixel with the same formula
 * worked out here in doubles. A test makes a base and an overlay, renderBlend attaches the overlay
 * and renders the base through the filter, and expectMatches applies a reference function to the
 * two input pixels at the same place. The five blend modes and the chroma key settings run as
 * parameterized suites over this one path.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "gpu/filters/blend_filters.h"
#include "gpu/picture_sources.h"
#include "gpu/still_render.h"

namespace zanvio {
namespace {

using Rgba = std::array<double, 4>;
using Reference = std::function<Rgba(const Rgba& b, const Rgba& o)>;

// A small picture whose pixels walk through colours and alphas, different per seed.
RgbaImage swatches(int seed) {
    RgbaImage image(8, 4);
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const int n = y * image.width + x;
            uint8_t* pixel = image.pixel(x, y);
            pixel[0] = static_cast<uint8_t>((37 * n + 11 * seed) % 256);
            pixel[1] = static_cast<uint8_t>((91 * n + 53 * seed) % 256);
            pixel[2] = static_cast<uint8_t>((23 * n + 97 * seed + 40) % 256);
            // Every third pixel is opaque, the others run through partial alphas. Colours may
            // exceed their alpha: with seed 1, pixel 1 has green 91 + 53 = 144 and alpha 59 + 29 =
            // 88.
            pixel[3] = static_cast<uint8_t>(n % 3 == 0 ? 255 : (59 * n + 29 * seed) % 256);
        }
    }
    return image;
}

Rgba at(const RgbaImage& image, int x, int y) {
    const uint8_t* pixel = image.pixel(x, y);
    return {pixel[0] / 255.0, pixel[1] / 255.0, pixel[2] / 255.0, pixel[3] / 255.0};
}

RgbaImage renderBlend(const std::shared_ptr<TwoInputFilter>& filter, const RgbaImage& base, const RgbaImage& overlay) {
    StillPictureSource overlaySource(overlay);
    // Attached before the render, so that the filter has both inputs when it draws.
    attachStillPicture(overlaySource, filter);
    return renderStill(base, filter, 0);
}

// The overlay is read at the base's coordinates, so it must be at least as large as the base.
void expectMatches(const RgbaImage& output, const RgbaImage& base, const RgbaImage& overlay, const Reference& reference) {
    ASSERT_EQ(output.width, base.width);
    ASSERT_EQ(output.height, base.height);
    for (int y = 0; y < base.height; ++y) {
        for (int x = 0; x < base.width; ++x) {
            const Rgba expected = reference(at(base, x, y), at(overlay, x, y));
            const Rgba actual = at(output, x, y);
            for (size_t c = 0; c < 4; ++c) {
                // The tolerance lets a channel be one 8-bit level off but not two. The reference
                // is clamped because a formula can leave the range a pixel holds: Multiply with
                // colours 0.8 and 0.7 at alphas 0.5 gives 0.56 + 0.4 + 0.35 = 1.31, stored as 1.
                EXPECT_NEAR(actual[c], std::clamp(expected[c], 0.0, 1.0), 1.5 / 255) << "pixel " << x << "," << y << " channel " << c;
            }
        }
    }
}

// Hard light and overlay per channel, with the deciding picture's value and alpha.
double hardLightChannel(double b, double ba, double o, double oa, bool darken) {
    // What each picture adds where the other is transparent; zero when both are opaque.
    const double uncovered = o * (1 - ba) + b * (1 - oa);
    // Opaque, with b = 0.5, an o of 0.25 darkens to 0.25 and an o of 0.75 lightens to 1 - 2 * 0.5
    // * 0.25 = 0.75. At o = oa / 2 both branches give oa * b, so there is no step where the choice
    // changes.
    return (darken ? 2 * o * b : oa * ba - 2 * (ba - b) * (oa - o)) + uncovered;
}

struct BlendCase {
    const char* name;
    BlendMode mode;
    Reference reference;
};

const BlendCase kBlendCases[] = {
    {"Screen", BlendMode::Screen, [](const Rgba& b, const Rgba& o) {
         Rgba r{};
         // Runs over alpha too, so two half transparent pixels give an alpha of 0.75.
         for (size_t c = 0; c < 4; ++c) r[c] = 1 - (1 - o[c]) * (1 - b[c]);
         return r; }},
    {"Multiply", BlendMode::Multiply, [](const Rgba& b, const Rgba& o) {
         Rgba r{};
         // For alpha the three terms add up to the same coverage as in Screen: 0.5 and 0.5 give
         // 0.75.
         for (size_t c = 0; c < 4; ++c) r[c] = o[c] * b[c] + o[c] * (1 - b[3]) + b[c] * (1 - o[3]);
         return r; }},
    {"HardLight", BlendMode::HardLight, [](const Rgba& b, const Rgba& o) {
         Rgba r{0, 0, 0, 1};
         // The overlay's value against half its alpha picks the branch; alpha stays at 1.
         for (size_t c = 0; c < 3; ++c) r[c] = hardLightChannel(b[c], b[3], o[c], o[3], 2 * o[c] < o[3]);
         return r; }},
    {"Overlay", BlendMode::Overlay, [](const Rgba& b, const Rgba& o) {
         Rgba r{0, 0, 0, 1};
         // Differs from HardLight only in that the base picks the branch.
         for (size_t c = 0; c < 3; ++c) r[c] = hardLightChannel(b[c], b[3], o[c], o[3], 2 * b[c] < b[3]);
         return r; }},
    {"Difference", BlendMode::Difference, [](const Rgba& b, const Rgba& o) {
         // The base's alpha is kept, and the overlay's has no part in the result.
         return Rgba{std::abs(o[0] - b[0]), std::abs(o[1] - b[1]), std::abs(o[2] - b[2]), b[3]}; }},
};

class Blend : public ::testing::TestWithParam<BlendCase> {};

TEST_P(Blend, MatchesTheFormulaOnEveryPixel) {
    const RgbaImage base = swatches(1);
    const RgbaImage overlay = swatches(2);
    auto filter = std::make_shared<BlendFilter>(GetParam().mode);
    expectMatches(renderBlend(filter, base, overlay), base, overlay, GetParam().reference);
}

// The generator puts the mode's name in the test's name in place of an index, so names must be
// unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Modes, Blend, ::testing::ValuesIn(kBlendCases),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

Rgba chromaKey(const Rgba& b, const Rgba& o, double threshold, double smoothing) {
    const auto chroma = [](double r, double g, double bl) {
        const double y = 0.2989 * r + 0.5866 * g + 0.1145 * bl;
        return std::array<double, 2>{0.7132 * (r - y), 0.5647 * (bl - y)};
    };
    const auto key = chroma(0, 1, 0);
    // The distance is taken between chroma pairs with the luma y subtracted, not between the
    // colours themselves.
    const auto pixel = chroma(o[0], o[1], o[2]);
    const double d = std::hypot(pixel[0] - key[0], pixel[1] - key[1]);
    const double t = std::clamp((d - threshold) / smoothing, 0.0, 1.0);
    // A smooth step from base to overlay. With threshold 0.4 and smoothing 0.1, a distance up to
    // 0.4 shows the base, 0.5 and more the overlay, and 0.45 gives t = 0.5 and an even mix.
    // Smoothing must be above zero, as t is divided by it.
    const double showBase = 1 - t * t * (3 - 2 * t);
    Rgba r{};
    for (size_t c = 0; c < 4; ++c) r[c] = o[c] + (b[c] - o[c]) * showBase;
    return r;
}

// Greens fading to white, whose distances to the key (0 to 0.53) cross every soft edge below,
// plus colours far from the key.
RgbaImage greenScreen() {
    RgbaImage image(8, 2);
    for (int x = 0; x < image.width; ++x) {
        uint8_t* green = image.pixel(x, 0);
        // Equal red and blue move the colour straight towards white, up to 36 * 7 = 252, still
        // within a byte. At x = 6 the distance is about 0.45, in the middle of the edge from 0.4
        // to 0.5.
        green[0] = static_cast<uint8_t>(36 * x);
        green[1] = 255;
        green[2] = static_cast<uint8_t>(36 * x);
        green[3] = 255;
        uint8_t* other = image.pixel(x, 1);
        other[0] = static_cast<uint8_t>(30 * x);
        other[1] = static_cast<uint8_t>(200 - 20 * x);
        other[2] = 180;
        other[3] = 255;
    }
    return image;
}

class BlendChromaKey : public ::testing::TestWithParam<std::pair<double, double>> {};

TEST_P(BlendChromaKey, ShowsTheBaseWhereTheOverlayIsGreen) {
    const double threshold = GetParam().first;
    const double smoothing = GetParam().second;
    const RgbaImage base = swatches(3);
    RgbaImage baseCut(8, 2);
    // Both pictures are 8 wide, so the first bytes are the top two rows. The base has to be cut to
    // the overlay's height because expectMatches reads the overlay at each base pixel.
    std::copy_n(base.pixels.begin(), baseCut.pixels.size(), baseCut.pixels.begin());
    const RgbaImage overlay = greenScreen();

    auto filter = std::make_shared<ChromaKeyBlendFilter>();
    filter->setThreshold(threshold);
    filter->setSmoothing(smoothing);
    const RgbaImage output = renderBlend(filter, baseCut, overlay);
    expectMatches(output, baseCut, overlay, [&](const Rgba& b, const Rgba& o) { return chromaKey(b, o, threshold, smoothing); });
    // Compared byte for byte, without the tolerance: at distance 0 the overlay must leave no
    // trace, in alpha as well.
    EXPECT_EQ(std::vector<uint8_t>(output.pixel(0, 0), output.pixel(0, 0) + 4),
              std::vector<uint8_t>(baseCut.pixel(0, 0), baseCut.pixel(0, 0) + 4))
        << "pure green shows the base";
}

// Threshold, then smoothing. The last edge runs from 0.5 to 0.7, past the distance of white, so
// none of the greens reaches the plain overlay there.
INSTANTIATE_TEST_SUITE_P(Settings, BlendChromaKey,
                         ::testing::Values(std::pair{0.4, 0.1}, std::pair{0.4, 0.12}, std::pair{0.5, 0.2}));

TEST(BlendChromaKey, DefaultsAreThresholdPointFourSmoothingPointOne) {
    ChromaKeyBlendFilter filter;
    // Exact equality holds only if the value is kept as a double; 0.4 passed through a float would
    // differ.
    EXPECT_EQ(filter.threshold(), 0.4);
    EXPECT_EQ(filter.smoothing(), 0.1);
}

}  // namespace
}  // namespace zanvio
