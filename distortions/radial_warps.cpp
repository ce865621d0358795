/*
 * Builds a family of distortion filters that bend the picture about one centre, each described by
 * a row of data instead of its own class. A row supplies defaults, the name of its strength
 * uniform and a GLSL body; the row becomes a complete fragment shader, and the centred base class
 * stores and uploads centre, radius and strength. Registration gives the registry one factory per
 * row, then puts the swirl's own class in place of its plain one. For rows with a positive reach,
 * a filter can also work out from the uploaded uniforms which output pixels it may change.
 */
#include "distortions/radial_warps.h"

#include <cmath>

#include "base/class_registry.h"

namespace zanvio {
namespace {

// The bulge of the big nose, shared by the faces that differ only in their defaults.
constexpr const char* kBulge = R"(
    if (d < R) {
        highp float k = 1.0 - S * (R - d) / R;
        s = c + o * k * k;
    })";

// Pulls the sample row towards the centre line, so the content is stretched vertically; x is
// untouched. The factor depends on the horizontal distance alone and reaches 1 at |o.x| = R, where
// the sides join the unmoved picture. With R 0.5 and S 0.3, the centre column has k = 0.7, so an
// offset of 0.2 samples 0.2 * 0.49 = 0.098.
constexpr const char* kVerticalSqueeze = R"(
    if (abs(o.x) < R && abs(o.y) < 0.99 * R) {
        highp float k = 1.0 - S * (R - abs(o.x)) / R;
        s = vec2(t.x, c.y + o.y * k * k);
    })";

// A warp that moves no sample farther than the radius from the centre in either direction.
constexpr double kWithinRadius = 1.0;

// The swirl has a class of its own, for its angle.
const RadialWarp::Definition kSwirl = {"MugSwirlEffect", FollowedFeature::faceMiddle, {0.5, 0.5}, 0.5, 0.3, "angle", R"(
    if (d < R) {
        highp float f = (R - d) / R;
        highp vec2 turn = cosSin(8.0 * S * f * f);
        s = c + vec2(o.x * turn.x - o.y * turn.y, o.x * turn.y + o.y * turn.x);
    })", kWithinRadius};

const std::vector<RadialWarp::Definition> kDefinitions = {
    {"MugTunnelEffect", FollowedFeature::faceMiddle, {0.5, 0.5}, 0.25, 0.5, "scale", R"(
    if (d > R) {
        s = c + o * R / d;
    })"},
    {"MugFatManEffect", FollowedFeature::mouth, {0.5, 0.7}, 0.5, 0.3, "scale", kVerticalSqueeze, kWithinRadius},
    {"MugSpherizeEffect", FollowedFeature::faceMiddle, {0.5, 0.5}, 0.5, 0.3, "scale", kVerticalSqueeze, kWithinRadius},
    {"MugBlockHead", FollowedFeature::faceMiddle, {0.5, 0.5}, 0.5, 0.3, "scale", R"(
    highp vec2 a = abs(o);
    if (a.x < R && a.y < 0.99 * R) {
        s = c + vec2(o.x * 2.0 * (0.8 * a.x + 0.1), o.y * 2.0 * (0.8 * a.y + 0.1));
    })"},
    {"MugBigNoseEffect", FollowedFeature::nose, {0.5, 0.5}, 0.35, 0.6, "scale", kBulge, kWithinRadius},
    {"MugBigMouthEffect", FollowedFeature::mouth, {0.5, 0.7}, 0.25, 0.6, "scale", kBulge, kWithinRadius},
    {"MugAlienEffect", FollowedFeature::eyes, {0.5, 0.3}, 0.35, 0.6, "scale", kBulge, kWithinRadius},
    {"MugFisheyeEffect", FollowedFeature::none, {0.5, 0.5}, 1.0, 0.4, "scale", kBulge, kWithinRadius},
    {"Eyeball", FollowedFeature::eyes, {0.3, 0.4}, 0.15, 0.6, "scale", kBulge, kWithinRadius},
    {"CloseUp", FollowedFeature::none, {0.5, 0.5}, 1.0, 0.6, "scale", kBulge, kWithinRadius},
    {"MugBigNoseEffect2", FollowedFeature::eyes, {0.5, 0.4}, 0.2, 0.6, "scale", R"(
    highp vec2 moved = o;
    if (d < R) {
        highp float k = 1.0 - S * (R - d) / R;
        moved.y = o.y * k * k;
    }
    highp vec2 s1 = c + moved;
    highp vec2 c2 = vec2(c.x + 0.15, c.y);
    highp float d2 = distance(c2, t);
    s = s1;
    if (d2 < 1.2 * R) {
        highp float k2 = 1.0 - 1.2 * S * (1.2 * R - d2) / R;
        s = c2 + (s1 - c2) * k2 * k2;
    })"},
    {"MugNarrowEyesEffect", FollowedFeature::eyes, {0.5, 0.4}, 0.3, 0.6, "scale", R"(
    if (d < R) {
        s = vec2(t.x, c.y + o.y * (1.0 - (d - R) / R));
    })", kWithinRadius},
    {"MugHeadPinchEffect", FollowedFeature::none, {0.5, 0.5}, 1.0, 0.5, "scale", R"(
    if (d < R) {
        s = c + o * (1.0 + S * (0.5 - d) / 0.5);
    })", kWithinRadius},
    {"MugHeadWallEffect", FollowedFeature::none, {0.5, 0.5}, 1.0, 0.5, "scale", R"(
    if (d < R) {
        s = c + o * (0.6 + S * (0.5 - d) / 0.5);
    })", kWithinRadius},
    {"MugSomeSquishEffect", FollowedFeature::faceMiddle, {0.5, 0.5}, 0.7, 0.7, "scale", R"(
    if (d < R) {
        highp float p = 1.0 + S * (R - d) / R;
        s = c + vec2(o.x / p, o.y * p);
    })", kWithinRadius},
    {"Nemesis", FollowedFeature::faceMiddle, {0.5, 0.5}, 0.3, 0.7, "scale", R"(
    if (d < R) {
        s = vec2(c.x + o.x * (1.0 + S * (R - d) / R), t.y);
    })", kWithinRadius},
    {"MugFishEye", FollowedFeature::eyes, {0.5, 0.3}, 0.6, 0.7, "scale", R"(
    if (d < R) {
        highp float f = (R - d) / R;
        s = c + vec2(o.x * (1.0 - (S / 2.0) * f), o.y * (1.0 - 1.5 * S * f));
    })", kWithinRadius},
    {"MugMasterYodaEffect", FollowedFeature::eyes, {0.5, 0.4}, 0.2, 0.2, "scale", R"(
    highp vec2 moved = o;
    highp float dx = abs(o.x);
    if (dx < R) {
        highp float k = 1.0 - S * (exp((R - dx) / R) - 1.0);
        moved.y = o.y * k * k;
    }
    s = c + 1.2 * moved;)"},
    {"MugTearDropEffect", FollowedFeature::eyes, {0.5, 0.3}, 0.25, 0.4, "scale", R"(
    highp vec2 moved = o;
    if (o.x < R) {
        highp float q = 1.0 - S * (R - o.x) / R;
        // One column divides by zero; its neighbours already sample the edge, so it does too.
        if (abs(q) < 1e-6) {
            q = 1e-6;
        }
        moved.y = o.y / q;
    }
    if (o.x > 0.2) {
        moved = moved * (1.0 - S * (o.x - 0.2) / o.x);
    }
    s = c + moved;)"},
    {"MugBoldTearDropEffect", FollowedFeature::eyes, {0.5, 0.4}, 0.1, 0.5, "scale", R"(
    highp vec2 moved = o;
    if (o.x < R) {
        moved.y = o.y * (1.0 - S * (o.x - R) / R);
    }
    if (o.x > 0.1) {
        highp float p = 1.0 - 0.3 * (o.x - 0.1) / o.x;
        moved = vec2(moved.x * p, moved.y * p * p);
    }
    s = c + moved;)"},
    kSwirl,
    {"MugPolarDistortionEffect", FollowedFeature::nose, {0.5, 0.6}, 0.25, 0.5, "scale", R"(
    highp vec2 away = o;
    highp float dist = d;
    // At the centre itself the factor is unbounded; take the limit from the right.
    if (dist < 1e-6) {
        away = vec2(1e-6, 0.0);
        dist = 1e-6;
    }
    s = c + away * (0.8 - 1.1 * S / dist);)"},
};

// Puts the short names in front of the row's body, inside the main() that distortionShader writes.
// That main() starts with s = t, so a body whose test fails leaves the pixel where it was.
std::string shaderFor(const RadialWarp::Definition& definition) {
    // A std::string, because two C strings cannot be joined with +. The same name goes to the base
    // class, so the declared uniform and the uploaded one agree.
    const std::string strength = definition.strengthName;
    return distortionShader("uniform highp vec2 center;\nuniform highp float radius;\nuniform highp float " +
                                strength + ";\n",
                            "    highp vec2 c = center;\n"
                            "    highp float R = radius;\n"
                            "    highp float S = " +
                                strength +
                                ";\n"
                                "    highp vec2 o = t - c;\n"
                                "    highp float d = length(o);\n" +
                                definition.body);
}

}  // namespace

// The base class is constructed first, so the shader has been handed over before the two uniform
// locations are looked up.
RadialWarp::RadialWarp(const Definition& definition)
    : CentredDistortion(shaderFor(definition), {definition.center, definition.radius, definition.strength},
                        definition.strengthName),
      className_(definition.className),
      follows_(definition.follows),
      reach_(definition.reach),
      centerUniform_(uniformLocation("center")),
      radiusUniform_(uniformLocation("radius")) {}

// Bounds the effect by a square about the centre, with half side reach times radius.
// MugBigNoseEffect at its defaults gives 0.5 - 0.35 to 0.5 + 0.35, or 0.15 to 0.85 on both axes.
std::optional<PixelRect> RadialWarp::changedPixels(const SampledInput& input, const float* quad,
                                                   ImageSize outputSize) const {
    // Uses the uploaded centre, not center(): the upload is rotated for the input, as the shader
    // sees it, while the stored point is in output coordinates.
    const std::vector<float> center = uploadedValue(centerUniform_);
    const std::vector<float> radius = uploadedValue(radiusUniform_);
    // The size checks also guard the indexing below, for a uniform that has no value of the
    // expected length.
    if (reach_ <= 0.0 || center.size() != 2 || radius.size() != 1) {
        return std::nullopt;
    }
    // The absolute value keeps the rectangle's corners in order if the radius is negative.
    const double half = reach_ * std::abs(radius[0]);
    // The corners are not clipped here: a radius of 1.0 about 0.5 spans -0.5 to 1.5.
    return outputPixelsReading(input, quad, outputSize,
                               {center[0] - half, center[1] - half, center[0] + half, center[1] + half});
}

// Starts from the same row as the table's copy. The turn is 8 * S * f * f radians: with S 0.3 it
// is 2.4 at the centre, 0.6 halfway out and 0 at the radius.
MugSwirlEffect::MugSwirlEffect() : RadialWarp(kSwirl) {}

// Includes the swirl's row. The table is filled during static initialisation, so call this only
// after start-up.
const std::vector<RadialWarp::Definition>& radialWarpDefinitions() {
    return kDefinitions;
}

void registerRadialWarps(ClassRegistry& registry) {
    for (const auto& definition : kDefinitions) {
        // The factory keeps a reference to the row, so the loop must bind by reference to the
        // table, which is constant and lasts as long as the program.
        registry.add(definition.className, "ShaderFilter",
                     [&definition] { return std::make_shared<RadialWarp>(definition); });
    }
    // A later entry replaces the plain one of the same name.
    registry.add<MugSwirlEffect>(kSwirl.className, "ShaderFilter");
}

}  // namespace zanvio
