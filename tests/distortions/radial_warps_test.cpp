/*
 * Renders the radial warps as stills and checks the pixels against mappings worked out on the CPU
 * in doubles. referenceFor turns a class name, a rotation and an optional strength into such a
 * mapping, which compareWithReference holds against the rendered output. The definitions from
 * radialWarpDefinitions drive both the parameterised suite and the partial-draw test, so a warp
 * added there is picked up by both. The partial-draw test needs no mapping: it draws a warp twice,
 * once confined and once over the whole frame, and strays reports where the two disagree. The
 * remaining tests cover uniforms, stored parameters and the swirl's angle.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <optional>
#include <string>

#include "distortions/radial_warps.h"
#include "tests/distortions/distortion_instance.h"
#include "gpu/rotation.h"
#include "gpu/still_render.h"
#include "tests/support/gpu_reference.h"

namespace zanvio {
namespace {

using testing::Mapping;

// What a mapping needs: the centre, already turned with the input, then the radius and strength,
// which turning leaves alone.
struct Warp {
    Point c;
    double R;
    double S;
};

// Independent CPU statements of each mapping, with the class's defaults or another strength.
Mapping referenceFor(const std::string& name, int rotation, std::optional<double> strength = std::nullopt) {
    const auto& definitions = radialWarpDefinitions();
    // The name has to be one of the definitions' class names, since the entry found is read
    // straight away.
    const auto found = std::find_if(definitions.begin(), definitions.end(),
                                    [&](const auto& definition) { return name == definition.className; });
    const Warp warp{rotatePoint(found->center, rotation), found->radius, strength.value_or(found->strength)};
    // The factor is 1 on the circle, so the mapping joins the untouched outside without a step.
    // With R 0.5 and S 0.5, a point 0.25 from the centre gets (1 - 0.25)^2 = 0.5625 of its offset.
    // The warp is captured by copy because the returned mapping outlives this call.
    const auto bulge = [w = warp](Point t) {
        const double ox = t.x - w.c.x, oy = t.y - w.c.y, d = std::hypot(ox, oy);
        if (d >= w.R) return t;
        const double k = std::pow(1 - w.S * (w.R - d) / w.R, 2);
        return Point{w.c.x + ox * k, w.c.y + oy * k};
    };
    // Works in a box rather than a circle, and scales y alone by a factor that depends on x alone.
    // It fades to 1 at the left and right sides but not at the top and bottom, where the mapping
    // steps.
    const auto squeeze = [w = warp](Point t) {
        const double ox = t.x - w.c.x, oy = t.y - w.c.y;
        if (!(std::abs(ox) < w.R && std::abs(oy) < 0.99 * w.R)) return t;
        const double k = std::pow(1 - w.S * (w.R - std::abs(ox)) / w.R, 2);
        return Point{t.x, w.c.y + oy * k};
    };
    // Built once, on the first call, so the entries must not capture anything of that call: each
    // takes its Warp as an argument and binds it only when looked up.
    static const std::map<std::string, std::function<Mapping(Warp)>> kMappings = {
        {"MugTunnelEffect", [](Warp w) -> Mapping { return [w](Point t) {
             const double ox = t.x - w.c.x, oy = t.y - w.c.y, d = std::hypot(ox, oy);
             // Points beyond the circle are brought back onto it along their own ray: with R 0.25,
             // a point 0.5 away has its offset halved. The strength plays no part.
             return d > w.R ? Point{w.c.x + ox * w.R / d, w.c.y + oy * w.R / d} : t; }; }},
        {"MugBlockHead", [](Warp w) -> Mapping { return [w](Point t) {
             const double ox = t.x - w.c.x, oy = t.y - w.c.y, ax = std::abs(ox), ay = std::abs(oy);
             if (!(ax < w.R && ay < 0.99 * w.R)) return t;
             // Each axis is scaled by its own distance, not by R or S: an offset of 0.25 becomes
             // 0.25 * 2 * 0.3 = 0.15, and only an offset of 0.5 would stay put.
             return Point{w.c.x + ox * 2 * (0.8 * ax + 0.1), w.c.y + oy * 2 * (0.8 * ay + 0.1)}; }; }},
        {"MugBigNoseEffect2", [](Warp w) -> Mapping { return [w](Point t) {
             double ox = t.x - w.c.x, oy = t.y - w.c.y;
             const double d = std::hypot(ox, oy);
             // Two steps in a fixed order: y is squeezed around the first centre, then the result
             // is drawn towards a second centre 0.15 further along x. The second distance is
             // measured from the original point t, yet the scaling applies to the already squeezed
             // s1.
             if (d < w.R) oy *= std::pow(1 - w.S * (w.R - d) / w.R, 2);
             const Point s1{w.c.x + ox, w.c.y + oy};
             const Point c2{w.c.x + 0.15, w.c.y};
             const double d2 = std::hypot(t.x - c2.x, t.y - c2.y);
             if (d2 >= 1.2 * w.R) return s1;
             const double k = std::pow(1 - 1.2 * w.S * (1.2 * w.R - d2) / w.R, 2);
             return Point{c2.x + (s1.x - c2.x) * k, c2.y + (s1.y - c2.y) * k}; }; }},
        {"MugNarrowEyesEffect", [](Warp w) -> Mapping { return [w](Point t) {
             const double oy = t.y - w.c.y, d = std::hypot(t.x - w.c.x, oy);
             // The factor is 2 - d / R: 2 at the centre, 1.5 halfway out and 1 on the circle,
             // whatever the strength.
             return d < w.R ? Point{t.x, w.c.y + oy * (1 - (d - w.R) / w.R)} : t; }; }},
        {"MugHeadPinchEffect", [](Warp w) -> Mapping { return [w](Point t) {
             // The factor reaches 1 at a distance of 0.5, not at R, so any other radius leaves a
             // step at the circle.
             const double ox = t.x - w.c.x, oy = t.y - w.c.y, d = std::hypot(ox, oy), k = 1 + w.S * (0.5 - d) / 0.5;
             return d < w.R ? Point{w.c.x + ox * k, w.c.y + oy * k} : t; }; }},
        {"MugHeadWallEffect", [](Warp w) -> Mapping { return [w](Point t) {
             const double ox = t.x - w.c.x, oy = t.y - w.c.y, d = std::hypot(ox, oy), k = 0.6 + w.S * (0.5 - d) / 0.5;
             return d < w.R ? Point{w.c.x + ox * k, w.c.y + oy * k} : t; }; }},
        {"MugSomeSquishEffect", [](Warp w) -> Mapping { return [w](Point t) {
             // x is divided by the factor that y is multiplied by. With S 0.5 halfway out, p is
             // 1.25, so an offset of (0.1, 0.1) becomes (0.08, 0.125).
             const double ox = t.x - w.c.x, oy = t.y - w.c.y, d = std::hypot(ox, oy), p = 1 + w.S * (w.R - d) / w.R;
             return d < w.R ? Point{w.c.x + ox / p, w.c.y + oy * p} : t; }; }},
        {"Nemesis", [](Warp w) -> Mapping { return [w](Point t) {
             const double ox = t.x - w.c.x, d = std::hypot(ox, t.y - w.c.y);
             return d < w.R ? Point{w.c.x + ox * (1 + w.S * (w.R - d) / w.R), t.y} : t; }; }},
        {"MugFishEye", [](Warp w) -> Mapping { return [w](Point t) {
             const double ox = t.x - w.c.x, oy = t.y - w.c.y, d = std::hypot(ox, oy), f = (w.R - d) / w.R;
             return d < w.R ? Point{w.c.x + ox * (1 - w.S / 2 * f), w.c.y + oy * (1 - 1.5 * w.S * f)} : t; }; }},
        {"MugMasterYodaEffect", [](Warp w) -> Mapping { return [w](Point t) {
             const double ox = t.x - w.c.x, dx = std::abs(ox);
             double oy = t.y - w.c.y;
             // The squeeze covers a full-height strip, with the exponential term falling from e -
             // 1 in the middle to 0 at its sides. The factor 1.2 below applies outside the strip
             // as well.
             if (dx < w.R) oy *= std::pow(1 - w.S * (std::exp((w.R - dx) / w.R) - 1), 2);
             return Point{w.c.x + 1.2 * ox, w.c.y + 1.2 * oy}; }; }},
        {"MugTearDropEffect", [](Warp w) -> Mapping { return [w](Point t) {
             double ox = t.x - w.c.x, oy = t.y - w.c.y;
             // ox keeps its sign here, so the stretch has no left limit and grows on that side:
             // with S 0.2 the divisor is 0.8 at the centre and 0.6 at ox = -R.
             if (ox < w.R) oy /= 1 - w.S * (w.R - ox) / w.R;
             // k is worked out before ox changes, so both coordinates share it. With S 0.5, an ox
             // of 0.4 gives k = 0.75 and ends at 0.3.
             if (ox > 0.2) { const double k = 1 - w.S * (ox - 0.2) / ox; ox *= k; oy *= k; }
             return Point{w.c.x + ox, w.c.y + oy}; }; }},
        {"MugBoldTearDropEffect", [](Warp w) -> Mapping { return [w](Point t) {
             double ox = t.x - w.c.x, oy = t.y - w.c.y;
             if (ox < w.R) oy *= 1 - w.S * (ox - w.R) / w.R;
             if (ox > 0.1) { const double p = 1 - 0.3 * (ox - 0.1) / ox; ox *= p; oy *= p * p; }
             return Point{w.c.x + ox, w.c.y + oy}; }; }},
        {"MugSwirlEffect", [](Warp w) -> Mapping { return [w](Point t) {
             const double ox = t.x - w.c.x, oy = t.y - w.c.y, d = std::hypot(ox, oy);
             if (d >= w.R) return t;
             // In radians and fading with the square of the distance: with S 0.3 it is 2.4 at the
             // centre, 0.6 halfway out and 0 on the circle.
             const double theta = 8 * w.S * std::pow((w.R - d) / w.R, 2);
             return Point{w.c.x + ox * std::cos(theta) - oy * std::sin(theta),
                          w.c.y + ox * std::sin(theta) + oy * std::cos(theta)}; }; }},
        {"MugPolarDistortionEffect", [](Warp w) -> Mapping { return [w](Point t) {
             // Scaling by k changes the distance d to 0.8 d - 1.1 S. With S 0.2, 0.5 becomes 0.18,
             // while 0.1 becomes -0.14, which lands on the opposite side of the centre.
             const double ox = t.x - w.c.x, oy = t.y - w.c.y, d = std::hypot(ox, oy), k = 0.8 - 1.1 * w.S / d;
             return Point{w.c.x + ox * k, w.c.y + oy * k}; }; }},
    };
    if (name == "MugFatManEffect" || name == "MugSpherizeEffect") return squeeze;
    const auto mapping = kMappings.find(name);
    // A name without an entry gets the bulge, so a new warp with another shape needs its own entry
    // above.
    return mapping != kMappings.end() ? mapping->second(warp) : Mapping(bulge);
}

class RadialWarpReference : public ::testing::TestWithParam<std::tuple<std::string, int>> {};

TEST_P(RadialWarpReference, MatchesCpuMapping) {
    const auto& [name, rotation] = GetParam();
    const RgbaImage input = testing::smoothPattern(96, 160);
    const auto filter = makeDistortion(name);
    ASSERT_NE(filter, nullptr);
    const RgbaImage output = renderStill(input, filter, rotation);
    ASSERT_EQ(output.width, rotationSwapsWidthAndHeight(rotation) ? input.height : input.width);

    const auto comparison = testing::compareWithReference(output, input, rotation, referenceFor(name, rotation), 2.0);
    EXPECT_EQ(comparison.mismatched, 0) << "largest error " << comparison.largestError;
    // Guards against a pass in which hardly any pixels were compared: of 96 x 160 pixels, more
    // than 5120 must count.
    EXPECT_GT(comparison.compared, output.width * output.height / 3) << "too few comparable pixels";
}

std::vector<std::tuple<std::string, int>> everyWarpAtCodesZeroAndTwo() {
    std::vector<std::tuple<std::string, int>> cases;
    for (const auto& definition : radialWarpDefinitions()) {
        cases.emplace_back(definition.className, 0);
        cases.emplace_back(definition.className, 2);
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(EveryWarp, RadialWarpReference, ::testing::ValuesIn(everyWarpAtCodesZeroAndTwo()),
                         [](const auto& testCase) {
                             // The name makes each case unique and uses only characters GoogleTest
                             // accepts, as in MugFishEye_rotation2.
                             return std::get<0>(testCase.param) + "_rotation" + std::to_string(std::get<1>(testCase.param));
                         });

// The same warp drawn over the whole frame, as before the unchanged part was left to a copy.
class WholeFrameWarp : public RadialWarp {
public:
    using RadialWarp::RadialWarp;

protected:
    // Having no rectangle stands for the whole frame. Nothing else is overridden, so the two draws
    // differ only in this choice.
    std::optional<PixelRect> changedPixels(const SampledInput& /*input*/, const float* /*quad*/,
                                           ImageSize /*outputSize*/) const override {
        return std::nullopt;
    }
};

// A picture whose every pixel differs from its neighbours, so a pixel copied from the wrong place
// or left out shows.
RgbaImage noisyPicture(int width, int height) {
    RgbaImage picture(width, height);
    // The fixed seed gives the same noise on every run. The unsigned state wraps around by
    // definition, and the top byte is taken because the low bits of such a generator repeat after
    // short periods.
    uint32_t state = 12345;
    for (uint8_t& byte : picture.pixels) {
        state = state * 1664525u + 1013904223u;
        byte = static_cast<uint8_t>(state >> 24);
    }
    return picture;
}

// Where a warp drawn in part strays from the whole draw: each pixel must be the whole draw's, or
// the input's at its own place, which the whole draw gives there up to its rounding (a few levels
// on this noise); wherever the warp really moves the picture, it must be the whole draw's.
std::string strays(const RgbaImage& part, const RgbaImage& whole, const RgbaImage& turnedInput) {
    const auto same = [](const uint8_t* one, const uint8_t* other, int within) {
        for (int channel = 0; channel < 4; ++channel) {
            if (std::abs(one[channel] - other[channel]) > within) {
                return false;
            }
        }
        return true;
    };
    int count = 0;
    std::string first;
    for (int y = 0; y < part.height; ++y) {
        for (int x = 0; x < part.width; ++x) {
            const bool asWhole = same(part.pixel(x, y), whole.pixel(x, y), 0);
            const bool copied = same(part.pixel(x, y), turnedInput.pixel(x, y), 0);
            const bool moved = !same(whole.pixel(x, y), turnedInput.pixel(x, y), 32);
            // A pixel equal to the input passes if the whole draw is within 32 levels of the input
            // there: 10 levels off is accepted, 40 is a stray. count++ runs only for strays, so
            // the first one's place is kept.
            if (!(asWhole || (copied && !moved)) && count++ == 0) {
                first = " first at " + std::to_string(x) + "," + std::to_string(y);
            }
        }
    }
    return count == 0 ? "" : std::to_string(count) + " pixels stray," + first;
}

TEST(RadialWarp, AWarpWithinItsRadiusDrawsOnlyThereAndCopiesTheRest) {
    const RgbaImage input = noisyPicture(90, 160);
    int confined = 0;
    for (const auto& definition : radialWarpDefinitions()) {
        // Without a positive reach a warp has no confined part to test.
        if (definition.reach <= 0.0) {
            continue;
        }
        ++confined;
        // Unturned (a copy), turned as cameras are (a nearest draw); in place and near a corner.
        for (const int rotation : {kNoRotation, kRotateRight, kRotateRightFlipVertical}) {
            // A plain filter at the same rotation shows what a copied pixel should look like in
            // the output's own orientation.
            const RgbaImage turnedInput = renderStill(input, std::make_shared<ShaderFilter>(), rotation);
            for (const Point centre : {definition.center, Point{0.1, 0.85}}) {
                SCOPED_TRACE(std::string(definition.className) + " rotation " + std::to_string(rotation) + " at " +
                             std::to_string(centre.x) + "," + std::to_string(centre.y));
                auto part = std::make_shared<RadialWarp>(definition);
                auto whole = std::make_shared<WholeFrameWarp>(definition);
                part->setCenter(centre);
                whole->setCenter(centre);
                EXPECT_EQ(strays(renderStill(input, part, rotation), renderStill(input, whole, rotation), turnedInput), "");
            }
        }
    }
    // Keeps the test from passing because nearly every definition was skipped.
    EXPECT_GT(confined, 10);
}

TEST(RadialWarp, CentreFollowsTheInputRotation) {
    auto fatMan = std::dynamic_pointer_cast<RadialWarp>(makeDistortion("MugFatManEffect"));
    ASSERT_NE(fatMan, nullptr);
    const int centre = fatMan->uniformLocation("center");
    EXPECT_EQ(fatMan->uploadedValue(centre), (std::vector<float>{0.5f, 0.7f}));

    fatMan->setInputRotation(kRotateRight, 0);
    EXPECT_EQ(fatMan->uploadedValue(centre), (std::vector<float>{0.7f, 0.5f}));
    // The stored centre stays in upright coordinates and only the uploaded one is turned, so a
    // later rotation starts from the original point.
    EXPECT_EQ(fatMan->center(), (Point{0.5, 0.7}));
    EXPECT_EQ(fatMan->uploadedValue(fatMan->uniformLocation("radius")), (std::vector<float>{0.5f}));
}

TEST(RadialWarp, UnreadParametersAreStoredWithoutEffect) {
    auto tunnel = std::dynamic_pointer_cast<RadialWarp>(makeDistortion("MugTunnelEffect"));
    ASSERT_NE(tunnel, nullptr);
    // As in OpenGL, -1 means the shader has no such uniform, so the setter has only the stored
    // value to change.
    EXPECT_EQ(tunnel->uniformLocation("scale"), -1);
    tunnel->setScale(0.9);
    EXPECT_EQ(tunnel->scale(), 0.9);
}

TEST(RadialWarp, SwirlWithAngleZeroLeavesThePictureUnchanged) {
    const RgbaImage input = testing::smoothPattern(64, 96);
    auto swirl = std::dynamic_pointer_cast<MugSwirlEffect>(makeDistortion("MugSwirlEffect"));
    ASSERT_NE(swirl, nullptr) << "the catalogue's swirl has its own class";
    EXPECT_EQ(swirl->angle(), 0.3);
    swirl->setAngle(0.0);
    const RgbaImage output = renderStill(input, swirl, kNoRotation);
    // With no turn each point maps to itself, so the bytes must match exactly, with no tolerance.
    EXPECT_EQ(output.pixels, input.pixels);
}

// The turn at the centre is eight times the angle: these take it through several turns either
// way, where the cosine and sine come from angles brought back near zero.
TEST(RadialWarp, SwirlFollowsItsMappingThroughSeveralTurns) {
    const RgbaImage input = testing::smoothPattern(96, 160);
    // At the centre these turn by -10.4, 7.2 and 20.8 radians, each more than one full turn.
    for (const double angle : {-1.3, 0.9, 2.6}) {
        auto swirl = std::dynamic_pointer_cast<MugSwirlEffect>(makeDistortion("MugSwirlEffect"));
        ASSERT_NE(swirl, nullptr);
        swirl->setAngle(angle);
        const RgbaImage output = renderStill(input, swirl, kNoRotation);
        // The angle is passed as the strength, as the reference would otherwise use the
        // definition's default.
        const auto comparison = testing::compareWithReference(output, input, kNoRotation,
                                                              referenceFor("MugSwirlEffect", kNoRotation, angle), 2.0);
        EXPECT_EQ(comparison.mismatched, 0) << "angle " << angle << ", largest error " << comparison.largestError;
        EXPECT_GT(comparison.compared, output.width * output.height / 3) << "angle " << angle;
    }
}

}  // namespace
}  // namespace zanvio
