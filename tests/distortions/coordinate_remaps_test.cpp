/*
 * Checks the coordinate remaps by rendering a smooth pattern through each and comparing the
 * picture with a second statement of the same mapping, computed on the CPU in doubles. A Mapping
 * takes an output point in texture coordinates, 0 to 1, and returns the input point whose colour
 * belongs there. The table of references drives the parameterised test, and another test checks
 * the catalogue against that table. The remaining tests cover what the defaults at rotation 0 do
 * not: changed parameters, rotated input and exact symmetry.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

#include "distortions/coordinate_remaps.h"
#include "tests/distortions/distortion_instance.h"
#include "gpu/rotation.h"
#include "gpu/still_render.h"
#include "tests/support/gpu_reference.h"

namespace zanvio {
namespace {

using testing::Mapping;

// Coordinates from -1 to 1 with the picture's middle at 0. Being a type apart from Point, they
// cannot be passed as texture coordinates without going through toTexture, which takes -1 to 0, 0
// to 0.5 and 1 to 1.
struct Normalised {
    double x;
    double y;
};

Point toTexture(Normalised n) {
    return {n.x / 2 + 0.5, n.y / 2 + 0.5};
}

// Rises from 0 at e0 to 1 at e1 and is flat beyond both; e0 and e1 must differ. With 0.25 and 0.5,
// x = 0.375 gives u = 0.5 and the result 0.5.
double smoothstep(double e0, double e1, double x) {
    const double u = std::clamp((x - e0) / (e1 - e0), 0.0, 1.0);
    return u * u * (3 - 2 * u);
}

double sign(double v) {
    return v > 0 ? 1.0 : (v < 0 ? -1.0 : 0.0);
}

// The band warp about a centre: keep up to `edge`, untouched from 0.5 on.
Mapping bandWarp(Point c, bool onX, double keep, double edge) {
    // Captures by value, since the mapping outlives this call.
    return [=](Point t) {
        const Normalised nc{2 * c.x - 1, 2 * c.y - 1};
        Normalised n{2 * t.x - 1 - nc.x, 2 * t.y - 1 - nc.y};
        // A reference, so the assignment below changes n itself on the chosen axis and leaves the
        // other alone.
        double& bent = onX ? n.x : n.y;
        const double a = std::abs(bent);
        // With keep 0.6 and edge 0.25, a distance of 0.2 becomes 0.12, 0.375 becomes 0.225 + 0.075
        // = 0.3, and 0.5 stays 0.5, so the warp joins the untouched part without a step.
        bent = sign(bent) * (keep * a + (1 - keep) * smoothstep(edge, 0.5, a) * a);
        return toTexture({n.x + nc.x, n.y + nc.y});
    };
}

// Radius and angle are bent separately, in normalised units around the origin. With a square root
// for the radius and the centre as origin, (0.625, 0.5) lies at radius 0.25, which becomes 0.5, so
// the colour comes from (0.75, 0.5). The angle comes from atan2 and runs from -pi to pi, so a
// function that is not odd, such as the square, treats the two halves differently.
Mapping polar(Point origin, double (*radius)(double), double (*angle)(double)) {
    return [=](Point t) {
        const Normalised nc{2 * origin.x - 1, 2 * origin.y - 1};
        const Normalised n{2 * t.x - 1 - nc.x, 2 * t.y - 1 - nc.y};
        const double r = radius(std::hypot(n.x, n.y));
        const double phi = angle(std::atan2(n.y, n.x));
        return toTexture({r * std::cos(phi) + nc.x, r * std::sin(phi) + nc.y});
    };
}

Mapping cosineSqueezeThenBulge(double shift, double divisor) {
    return [=](Point t) {
        const Point c = rotatePoint({0.5, 0.55}, kNoRotation);
        const double R = 0.5, S = 0.25;
        const double v = std::cos((t.x - shift) * 2 * 3.14) / divisor;
        const double u = t.y - 0.5;
        // At the top and bottom edges |u| is 0.5 and the power is 1, so they stay put; the
        // strongest change is near the middle row. The result is kept relative to c, ready for the
        // scaling below.
        Point o{t.x - c.x, u / std::pow(1 + v * (std::abs(u) - 0.5), 2) + 0.5 - c.y};
        // Measured from the original point, not from the squeezed one; using o here would change
        // which pixels the bulge reaches.
        const double d = std::hypot(t.x - c.x, t.y - c.y);
        if (d < R) {
            // At the centre k is 0.75 squared, 0.5625, which magnifies; at d = R it is 1, so the
            // circle's rim shows no jump.
            const double k = std::pow(1 - S * (R - d) / R, 2);
            o = {o.x * k, o.y * k};
        }
        return Point{c.x + o.x, c.y + o.y};
    };
}

double identity(double v) {
    return v;
}

// Independent CPU statements of the mappings at their defaults, for input rotation 0.
const std::map<std::string, Mapping>& references() {
    // Built on the first call, so it is ready even when the names are wanted for registering
    // tests, before any test runs. The keys are the class names given to makeDistortion.
    static const std::map<std::string, Mapping> table = {
        {"NormalEffect", [](Point t) { return t; }},
        {"MugWarpEffect", bandWarp({0.5, 0.8}, true, 0.6, 0.25)},
        {"Homer", bandWarp({0.5, 0.3}, true, 0.5, 0.25)},
        {"SquareJaw", bandWarp({0.5, 0.8}, false, 0.6, 0.2)},
        {"MugPolarEffect", polar({0.5, 0.5}, identity, [](double phi) { return phi * phi; })},
        {"MugPolarRadiusWarp", polar(
                                   {0.5, 0.5}, [](double r) { return std::sqrt(r); }, identity)},
        {"Grotesque", polar(
                          {0.5, 0.5}, [](double r) { return std::exp(r) / 2.7; }, identity)},
        {"MugPolarPixellateEffect", polar(
                                        {0.5, 0.5}, [](double r) { return r - std::fmod(r, 0.03) + 0.03; },
                                        [](double phi) { return phi - (phi - 0.03 * std::floor(phi / 0.03)); })},
        {"MugMirrorEffect",
         [](Point t) {
             // The half with y above 0.5 repeats the other: 0.8 reads from 0.2.
             return Point{t.x, std::min(t.y, 1 - t.y)};
         }},
        {"MugReflectionEffect",
         [](Point t) {
             return Point{std::min(t.x, 1 - t.x), t.y};
         }},
        {"MugHeadPressEffect",
         [](Point t) {
             return Point{std::max(t.x, 1 - t.x), t.y};
         }},
        {"MugQuadEffect",
         [](Point t) {
             return Point{std::max(t.x, 1 - t.x), std::max(t.y, 1 - t.y)};
         }},
        {"MugMultiplierEffect",
         [](Point t) {
             // Takes off whole tiles of 0.2 until the rest lies within the first: 0.7 goes to 0.5,
             // 0.3, 0.1 and is then stretched to 0.5. Four subtractions suffice for 1.0, so five
             // rounds cover the whole range.
             for (int i = 0; i < 5; ++i) {
                 if (t.x > 0.2)
                     t.x -= 0.2;
                 if (t.y > 0.2)
                     t.y -= 0.2;
             }
             return Point{t.x * 5, t.y * 5};
         }},
        {"MugCensoredEffect",
         [](Point t) {
             // Each point reads from the low corner of its 0.02 cell, so 0.53 reads from 0.52.
             return Point{t.x - std::fmod(t.x, 0.02), t.y - std::fmod(t.y, 0.02)};
         }},
        {"MugShearEffect",
         [](Point t) {
             return Point{t.x, t.y - std::sin((t.x - 0.5) * 3.14 * 4) / 8};
         }},
        {"MugWavesEffect",
         [](Point t) {
             const double ox = t.x - 0.5, oy = t.y - 0.4, w = ox * 3.14 * 16;
             return Point{0.5 + ox / (1 + std::cos(w) / 10), 0.4 + oy * (1 + std::sin(w) / 12)};
         }},
        {"MugCosinusWaves",
         [](Point t) {
             return Point{t.x - std::cos((t.y - 0.4) * 3.14 * 6) / 12, t.y};
         }},
        {"MugPlainWavesEffect",
         [](Point t) {
             // The factor swings between 0.5 and 1 around the line y = 0.4; at x = 0.5 it is 1 and
             // the column is unchanged.
             return Point{t.x, 0.4 + (t.y - 0.4) * (0.75 + std::cos((t.x - 0.5) * 3.14 * 6) / 4)};
         }},
        {"MugOnionFilter",
         [](Point t) {
             const double v = std::cos((t.x - 0.4) * 3.0 * 3.14);
             const double ux = t.x - 0.5, uy = t.y - 0.5;
             const double p = std::pow(1 + v * (std::abs(uy) - 0.5) * (1 - std::abs(ux)), 2);
             // q is 1 at the left and right edges and 4/9 at the middle column, so points near the
             // middle read from 2.25 times as far out.
             const double q = std::pow(1 - (0.5 - std::abs(ux)) / 1.5, 2);
             return Point{ux / q + 0.5, uy * p + 0.5};
         }},
        {"MugSamuraiFilter",
         [](Point t) {
             const double v = std::cos(t.y * 2 * 3.14) / 1.5, u = t.x - 0.5;
             // Multiplies by the power where cosineSqueezeThenBulge divides, and works on x with a
             // wave that runs along y.
             return Point{u * std::pow(1 + v * (std::abs(u) - 0.5), 2) + 0.5, t.y};
         }},
        {"Teardrop", cosineSqueezeThenBulge(0.2, 1.5)},
        {"MugHourGlassEffect", cosineSqueezeThenBulge(0.5, 1.0)},
    };
    return table;
}

class RemapReference : public ::testing::TestWithParam<std::string> {};

TEST_P(RemapReference, MatchesCpuMapping) {
    const std::string& name = GetParam();
    const RgbaImage input = testing::smoothPattern(96, 160);
    const auto filter = makeDistortion(name);
    ASSERT_NE(filter, nullptr);
    const RgbaImage output = renderStill(input, filter, kNoRotation);

    const auto comparison = testing::compareWithReference(output, input, kNoRotation, references().at(name), 2.0);
    EXPECT_EQ(comparison.mismatched, 0) << "largest error " << comparison.largestError;
    // The 5 x 5 tiling steepens the pattern, so fewer pixels are comparable there.
    EXPECT_GT(comparison.compared, output.width * output.height / 4) << "too few comparable pixels";
}

std::vector<std::string> referencedRemaps() {
    std::vector<std::string> names;
    for (const auto& [name, mapping] : references()) {
        names.push_back(name);
    }
    return names;
}

// The class name becomes the test's suffix, so keys must stay unique and made of letters, digits
// or underscores, as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(RemapDefaults, RemapReference, ::testing::ValuesIn(referencedRemaps()),
                         [](const auto& testCase) { return testCase.param; });

// A remap added to the catalogue without a reference fails here instead of going untested.
TEST(RemapCatalogue, EveryRemapHasAReference) {
    for (const auto& definition : coordinateRemapDefinitions()) {
        if (std::string(definition.className) != "MugSquishEffect") {  // the same mapping as the radius warp, uncentred
            EXPECT_TRUE(references().contains(definition.className)) << definition.className;
        }
    }
}

// Null when makeDistortion returns nothing or a filter that is no CoordinateRemap.
std::shared_ptr<CoordinateRemap> remapNamed(const std::string& name) {
    return std::dynamic_pointer_cast<CoordinateRemap>(makeDistortion(name));
}

TEST(RemapParameters, CentreFollowsTheRotationAndPixelSizeDoesNot) {
    auto polar = remapNamed("MugPolarPixellateEffect");
    ASSERT_NE(polar, nullptr);
    polar->setCenter({0.2, 0.7});
    polar->setPixelSize({0.05, 0.3});
    polar->setInputRotation(kRotateRight, 0);
    // The turn takes (x, y) to (y, 1 - x), so (0.2, 0.7) is uploaded as (0.7, 0.8). The getter
    // below still returns the centre as it was set.
    EXPECT_EQ(polar->uploadedValue(polar->uniformLocation("center")), (std::vector<float>{0.7f, 0.8f}));
    EXPECT_EQ(polar->uploadedValue(polar->uniformLocation("pixelSize")), (std::vector<float>{0.05f, 0.3f}));
    EXPECT_EQ(polar->center(), (Point{0.2, 0.7}));
}

TEST(RemapParameters, UnreadParametersAreStoredWithoutAUniform) {
    auto onion = remapNamed("MugOnionFilter");
    ASSERT_NE(onion, nullptr);
    EXPECT_EQ(onion->radius(), 0.5);
    EXPECT_EQ(onion->scale(), 0.25);
    EXPECT_EQ(onion->center(), (Point{0.5, 0.55}));
    // A location of -1 means there is no such uniform; the values above must still read back as
    // their defaults, although this remap does not use them.
    EXPECT_EQ(onion->uniformLocation("radius"), -1);
    EXPECT_EQ(onion->uniformLocation("center"), -1);
}

TEST(RemapEdges, TeardropWithScaleZeroAppliesOnlyItsCosineStep) {
    const RgbaImage input = testing::smoothPattern(96, 160);
    auto teardrop = remapNamed("Teardrop");
    // With scale 0 the bulge factor is (1 - 0) squared, 1 everywhere, which leaves the cosine step
    // with Teardrop's own shift 0.2 and divisor 1.5.
    teardrop->setScale(0.0);
    const RgbaImage output = renderStill(input, teardrop, kNoRotation);
    const auto cosineOnly = [](Point t) {
        const double v = std::cos((t.x - 0.2) * 2 * 3.14) / 1.5, u = t.y - 0.5;
        return Point{t.x, u / std::pow(1 + v * (std::abs(u) - 0.5), 2) + 0.5};
    };
    EXPECT_EQ(testing::compareWithReference(output, input, kNoRotation, cosineOnly, 2.0).mismatched, 0);
}

TEST(RemapEdges, QuadShowsTheSameInputPixelInAllFourQuarters) {
    const RgbaImage input = testing::smoothPattern(64, 96);
    const RgbaImage output = renderStill(input, remapNamed("MugQuadEffect"), kNoRotation);
    // The last pair touches the midlines: 31 and 47 mirror to 32 and 48. Exact equality can be
    // asked because mirrored pixel centres add up to 1, as 3.5/64 and 60.5/64 do.
    for (const auto& [i, j] : {std::pair{3, 5}, {20, 40}, {31, 47}}) {
        const uint8_t* original = output.pixel(i, j);
        for (const auto& [x, y] : {std::pair{63 - i, j}, {i, 95 - j}, {63 - i, 95 - j}}) {
            EXPECT_TRUE(std::equal(original, original + 4, output.pixel(x, y))) << i << "," << j;
        }
    }
}

TEST(RemapEdges, MirrorOnARotatedInputMirrorsAboutTheScreensVerticalMidline) {
    const RgbaImage input = testing::smoothPattern(64, 96);
    const RgbaImage output = renderStill(input, remapNamed("MugMirrorEffect"), kRotateRight);
    // The mapping folds the input's y, which lies along the screen's x after a quarter turn. The
    // 64 by 96 input therefore comes out 96 wide, and left and right must match instead of top and
    // bottom.
    ASSERT_EQ(output.width, 96);
    for (int j = 0; j < output.height; j += 7) {
        for (int i = 0; i < output.width / 2; i += 5) {
            const uint8_t* left = output.pixel(i, j);
            EXPECT_TRUE(std::equal(left, left + 4, output.pixel(output.width - 1 - i, j))) << i << "," << j;
        }
    }
}

}  // namespace
}  // namespace zanvio
