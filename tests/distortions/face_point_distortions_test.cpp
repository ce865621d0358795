/*
 * Renders face-point distortions to still pictures and checks them against the same mappings
 * restated in double precision on the CPU. Each definition yields two cases, one per rotation
 * code: faceOf gathers its rotated points, radius and scale, and referenceFor binds them to a
 * function that takes a coordinate and returns the moved one. The rendered picture is then
 * compared with that function. Separate tests cover the values uploaded after a rotation, a scale
 * of zero, and points placed where a distance becomes zero.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

#include "distortions/face_point_distortions.h"
#include "tests/distortions/distortion_instance.h"
#include "gpu/rotation.h"
#include "gpu/still_render.h"
#include "tests/support/gpu_reference.h"

namespace zanvio {
namespace {

using testing::Mapping;

constexpr double kPi = 3.141592653589793238462643383279;
// Differences are multiplied by this before a length is taken. The x factor is 1, so f.R *
// kAspect.x is f.R itself and only y distances shrink.
constexpr Point kAspect{1.0, 0.751174};

// Runs from 0 to 1 with a slow start: k = 0.5 gives 1 + sin(-pi/4), about 0.293. The sign factor
// makes k = 0 exactly 0.
double easeIn(double k) {
    return (k > 0 ? 1 : (k < 0 ? -1 : 0)) * (1 + std::sin(kPi / 2 * k - kPi / 2));
}
double easeOut(double k) {
    return std::sin(kPi / 2 * k);
}
// Both branches meet at k = m, where each gives m. With m = 0.7, k = 0.35 gives 0.7 * 0.293, about
// 0.205, and k = 1 gives 1.
double easeInOut(double k, double m) {
    return k < m ? m * easeIn(k / m) : m + (1 - m) * (1 - std::pow(1 - easeOut((k - m) / (1 - m)), 2));
}
double mix(double a, double b, double w) {
    return a * (1 - w) + b * w;
}

Point operator+(Point a, Point b) {
    return {a.x + b.x, a.y + b.y};
}
Point operator-(Point a, Point b) {
    return {a.x - b.x, a.y - b.y};
}
Point operator*(Point a, double k) {
    return {a.x * k, a.y * k};
}
Point aspect(Point a) {
    return {a.x * kAspect.x, a.y * kAspect.y};
}
double length(Point a) {
    return std::hypot(a.x, a.y);
}
double dot(Point a, Point b) {
    return a.x * b.x + a.y * b.y;
}

// R holds a definition's radius and S its scale; a rotation changes neither, only the four points.
struct Face {
    Point left, right, nose, centre;
    double R, S;
};

// The face of a class with its defaults, points rotated as the filter uploads them.
Face faceOf(const std::string& name, int rotation) {
    for (const auto& d : facePointDefinitions()) {
        if (name == d.className) {
            const auto rotated = [&](const std::optional<Point>& p) {
                // A point the definition leaves unset becomes a rotated default Point, so a
                // mapping may read only the points its class defines.
                return rotatePoint(p.value_or(Point{}), rotation);
            };
            return {rotated(d.leftEyeCenter),
                    rotated(d.rightEyeCenter),
                    rotated(d.noseCenter),
                    rotated(d.center),
                    d.radius,
                    d.scale};
        }
    }
    throw std::invalid_argument(name);
}

// The bulge step on a running coordinate, its distance taken from the unmoved t; `divide` pinches.
Point bulge(Point s, Point t, Point p, const Face& f, bool divide = false) {
    const double d = length(t - p);
    if (d >= f.R)
        return s;
    // The factor is 1 at d = R, so the edge of the circle shows no jump. With S = 0.5 and d = R /
    // 2 it is 0.75 squared, 0.5625.
    const double k = std::pow(1 - f.S * (f.R - d) / f.R, 2);
    return p + (s - p) * (divide ? 1 / k : k);
}

// Moves x only, by an amount that y selects. The sides stay fixed because abs(u) - 0.5 is 0 there;
// at y = 0, x = 0.75 becomes about 0.674.
Point samuraiStep(Point s) {
    const double v = std::cos(s.y * 2 * 3.14) / 1.5, u = s.x - 0.5;
    return {u * std::pow(1 + v * (std::abs(u) - 0.5), 2) + 0.5, s.y};
}

// Works in three stages on T: scaling around and between the eyes, a narrowing along the eye line,
// then scaling about the nose. The eyes must differ, because their distance is a divisor.
Point chipmunk(Point t, const Face& f) {
    Point T = t;
    const Point h0 = aspect(f.right - f.left);
    const double dist1 = length(aspect(T - f.left)), dist2 = length(aspect(T - f.right)), eyes = length(h0);
    const Point centre = (f.left + f.right) * 0.5;
    const Point hor = h0 * (1 / eyes), ver{-hor.y, hor.x};
    // len runs along the eye line from the left eye and h is the distance off it. Since the right
    // eye lies on that line, a point inside either eye's disc also has abs(h) < r.
    const double len = dot(aspect(T - f.left), hor), h = dot(aspect(T - f.left), ver);
    const double Rr = f.R * kAspect.x, r = 0.5 * Rr, si = 1 / f.S;
    const double fb = easeInOut(std::abs(h) / r, 0.7), b = 0.5 * r * (1 - fb);
    // A weight of 0 applies the scale in full and 1 leaves that component alone. T is captured by
    // reference, so each call works on the result of the one before.
    const auto scaleAbout = [&](Point p, double kx, double ky, double w) {
        const Point q = T - p;
        return p + hor * mix(dot(q, hor) * kx, dot(q, hor), w) + ver * mix(dot(q, ver) * ky, dot(q, ver), w);
    };
    double ff = 1, fff = 1;
    bool zone = false;
    if (len > 0 && len < eyes && std::abs(h) < r) {
        zone = true, ff = fb;
        T = scaleAbout(centre, 1, si, fb);
    } else {
        // Where the two discs overlap both scalings run, but dist1 and dist2 were measured before
        // T moved. The right eye's ff then replaces the left's.
        if (dist1 < r)
            zone = true, ff = easeInOut(dist1 / r, 0.7), T = scaleAbout(f.left, si, si, ff);
        if (dist2 < r)
            zone = true, ff = easeInOut(dist2 / r, 0.7), T = scaleAbout(f.right, si, si, ff);
    }
    if (zone) {
        // On the eye line fb is 0 and b is r / 2. With eyes 0.4 apart and a radius of 0.42, r is
        // 0.21 and the ratio is 0.4 / 0.61, about 0.656.
        T = scaleAbout(centre, eyes / (eyes + 2 * b), 1, ff);
        fff = ff;
    }
    const double dist3 = length(aspect(T - f.nose));
    if (dist3 < Rr) {
        const double k = 1 - std::pow(1 - easeOut(dist3 / Rr), 2);
        // An fff of 0 makes this factor 1, so the nose step fades out where the eye step is
        // strongest. Outside the eye zone fff is 1 and the factor at the nose itself is S.
        T = f.nose + (T - f.nose) * mix(f.S, 1, mix(1, k, fff));
    }
    return T;
}

Point bigMouth(Point t, const Face& f) {
    const Point v = aspect(t - f.centre);
    const double dist = length(v), Rr = f.R * kAspect.x, r = 0.7 * Rr;
    // The zero test must come before the division by dist below.
    if (dist >= Rr || dist == 0)
        return t;
    const double k = (dist / Rr) / mix(f.S, 1, easeInOut(dist / Rr, 0.7));
    const Point reach = v * (Rr * k / dist);
    Point offset = f.centre + Point{reach.x / kAspect.x, reach.y / kAspect.y} - t;
    if (dist < r) {
        // At dist = r, k2 is 1 and the offset is kept whole, so the inner disc joins the outer
        // ring without a step. Towards the centre the kept share falls to 0.85.
        const double k2 = (dist / r) / mix(f.S, 1, easeOut(dist / r));
        offset = offset * mix(0.85, 1, k2);
    }
    return t + offset;
}

Mapping referenceFor(const std::string& name, int rotation) {
    const Face face = faceOf(name, rotation);
    static const std::map<std::string, Point (*)(Point, const Face&)> kMappings = {
        {"MugBugEyedEffect", [](Point t, const Face& f) { return bulge(bulge(t, t, f.left, f), t, f.right, f); }},
        {"MugPinchedEyesEffect",
         [](Point t, const Face& f) { return bulge(bulge(t, t, f.left, f, true), t, f.right, f, true); }},
        {"MugBuggyEffect",
         [](Point t, const Face& f) { return bulge(bulge(bulge(t, t, f.left, f), t, f.right, f), t, f.nose, f); }},
        {"MugBuggySamurai",
         [](Point t, const Face& f) {
             return samuraiStep(bulge(bulge(bulge(t, t, f.left, f), t, f.right, f), t, f.nose, f));
         }},
        {"MugChipmunk", chipmunk},
        {"MugBigMouth", bigMouth},
    };
    // A definition with no entry here makes at() throw, so a newly added class needs a mapping
    // before its cases can run.
    const auto mapping = kMappings.at(name);
    return [face, mapping](Point t) { return mapping(t, face); };
}

class FacePointReference : public ::testing::TestWithParam<std::tuple<std::string, int>> {};

TEST_P(FacePointReference, MatchesCpuMapping) {
    const auto& [name, rotation] = GetParam();
    const RgbaImage input = testing::smoothPattern(96, 160);
    const auto filter = makeDistortion(name);
    ASSERT_NE(filter, nullptr);
    const RgbaImage output = renderStill(input, filter, rotation);

    const auto comparison = testing::compareWithReference(output, input, rotation, referenceFor(name, rotation), 2.0);
    EXPECT_EQ(comparison.mismatched, 0) << "largest error " << comparison.largestError;
    // Keeps the check above from passing on a handful of pixels: a 96 by 160 output needs more
    // than 5120 compared.
    EXPECT_GT(comparison.compared, output.width * output.height / 3) << "too few comparable pixels";
}

std::vector<std::tuple<std::string, int>> everyFaceAtCodesZeroAndTwo() {
    std::vector<std::tuple<std::string, int>> cases;
    for (const auto& definition : facePointDefinitions()) {
        cases.emplace_back(definition.className, kNoRotation);
        cases.emplace_back(definition.className, kRotateRight);
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(FacePointDefaults, FacePointReference, ::testing::ValuesIn(everyFaceAtCodesZeroAndTwo()),
                         [](const auto& testCase) {
                             return std::get<0>(testCase.param) + "_rotation" +
                                    std::to_string(std::get<1>(testCase.param));
                         });

std::shared_ptr<FacePointDistortion> faceNamed(const std::string& name) {
    return std::dynamic_pointer_cast<FacePointDistortion>(makeDistortion(name));
}

// The rotation turns (x, y) into (y, 1 - x): the left eye at (0.3, 0.71) is uploaded as (0.71,
// 0.7). The getters must still return the unrotated values, or a second rotation would build on
// the first.
TEST(FacePointRotation, EveryPointIsReuploadedRotatedAndTheGettersKeepTheOriginals) {
    auto chipmunk = faceNamed("MugChipmunk");
    ASSERT_NE(chipmunk, nullptr);
    chipmunk->setInputRotation(kRotateRight, 0);
    const auto uploaded = [&](const char* name) { return chipmunk->uploadedValue(chipmunk->uniformLocation(name)); };
    EXPECT_EQ(uploaded("leftEyeCenter"), (std::vector<float>{0.71f, 0.7f}));
    EXPECT_EQ(uploaded("rightEyeCenter"), (std::vector<float>{0.71f, 0.3f}));
    EXPECT_EQ(uploaded("noseCenter"), (std::vector<float>{0.92f, 0.5f}));
    EXPECT_EQ(uploaded("radius"), (std::vector<float>{0.42f}));
    EXPECT_EQ(chipmunk->leftEyeCenter(), (Point{0.3, 0.71}));
    EXPECT_EQ(chipmunk->noseCenter(), (Point{0.5, 0.92}));
}

// With a scale of 0 both bulge factors are exactly 1, so the pictures are compared byte for byte,
// with no tolerance.
TEST(FacePointEdges, BugEyesWithScaleZeroLeaveThePictureUnchanged) {
    const RgbaImage input = testing::smoothPattern(64, 96);
    auto bugEyed = faceNamed("MugBugEyedEffect");
    bugEyed->setScale(0.0);
    EXPECT_EQ(renderStill(input, bugEyed, kNoRotation).pixels, input.pixels);
}

TEST(FacePointEdges, CoincidingEyesAndTheMouthCentreGiveASoundOutput) {
    const RgbaImage input = testing::smoothPattern(64, 96);
    auto chipmunk = faceNamed("MugChipmunk");
    chipmunk->setLeftEyeCenter({0.5, 0.5});
    chipmunk->setRightEyeCenter({0.5, 0.5});
    auto mouth = faceNamed("MugBigMouth");
    // Pixel 32 of 64 has its centre at 32.5 / 64, so one pixel lies at distance zero from the
    // mouth centre.
    mouth->setCenter({32.5 / 64, 48.5 / 96});  // exactly on a pixel centre
    for (const auto& filter :
         {std::static_pointer_cast<ImageFilter>(chipmunk), std::static_pointer_cast<ImageFilter>(mouth)}) {
        const RgbaImage output = renderStill(input, filter, kNoRotation);
        ASSERT_FALSE(output.empty());
        for (size_t n = 3; n < output.pixels.size(); n += 4) {
            ASSERT_EQ(output.pixels[n], 255) << "a hole at pixel " << n / 4;
        }
    }
}

}  // namespace
}  // namespace zanvio
