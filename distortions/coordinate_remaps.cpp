#include "distortions/coordinate_remaps.h"

#include <string>

#include "base/class_registry.h"

namespace zanvio {
namespace {

// The sign-and-magnitude warp: bends one magnitude about the centre line, so both sides match.
// Up to `edge` the magnitude is scaled by `keep`; from 0.5 on it is left alone.
std::string bandWarp(const char* component, const char* keep, const char* edge) {
    const std::string a = std::string("a.") + component;
    return std::string(R"(
    highp vec2 nc = 2.0 * center - 1.0;
    highp vec2 n = 2.0 * t - 1.0 - nc;
    mediump vec2 g = sign(n);
    highp vec2 a = abs(n);
    )") + a +
           " = " + keep + " * " + a + " + (1.0 - " + keep + ") * smoothstep(" + edge + ", 0.5, " + a + ") * " + a + R"(;
    mediump vec2 m = g * a + nc;
    s = m / 2.0 + 0.5;)";
}

// Remaps about an origin: n and its length r, lines that make the new normalised coordinate m,
// then the sample coordinate.
std::string aboutOrigin(const char* origin, const std::string& makeM) {
    return std::string("\n    highp vec2 nc = ") + origin +
           ";\n    highp vec2 n = 2.0 * t - 1.0 - nc;\n    highp float r = length(n);" + makeM +
           "\n    s = m / 2.0 + 0.5;";
}

// Polar remaps: r and phi of n, then the new normalised coordinate m.
std::string polar(const char* origin, const char* newCoordinate) {
    return aboutOrigin(origin, std::string("\n    highp float phi = atan(n.y, n.x);\n    mediump vec2 m = ") +
                                   newCoordinate + " + nc;");
}

// Polar remaps that keep the angle: the new radius along n's own direction. The direction n / r
// is the cosine and sine of the angle without working the angle out (the centre, where there is
// none, takes angle zero).
std::string radialRescale(const char* origin, const char* newRadius) {
    return aboutOrigin(origin, std::string("\n    highp vec2 direction = r > 0.0 ? n / r : vec2(1.0, 0.0);"
                                           "\n    mediump vec2 m = ") +
                                   newRadius + " * direction + nc;");
}

// Mirrors: a test on n that flips one or both components.
std::string mirror(const char* fold) {
    return std::string(R"(
    highp vec2 n = 2.0 * t - 1.0;
    )") + fold +
           R"(
    mediump vec2 m = n;
    s = m / 2.0 + 0.5;)";
}

// The cosine squeeze of the teardrop family along y, then the bulge about the centre measured
// from the unmoved coordinate.
std::string cosineSqueezeThenBulge(const char* wave) {
    return std::string("\n    highp float v = ") + wave + R"(;
    highp float u = t.y - 0.5;
    highp float q = 1.0 + v * (abs(u) - 0.5);
    highp vec2 o = vec2(t.x, u / (q * q) + 0.5) - center;
    highp float d = distance(center, t);
    if (d < radius) {
        highp float k = 1.0 - scale * (radius - d) / radius;
        o = o * k * k;
    }
    s = center + o;)";
}

using Parameters = CoordinateRemap::Parameters;

const Parameters kNone{};

Parameters centred(Point center) {
    return {center, {}, {}, {}};
}
Parameters radial(double radius, double scale, Point center) {
    return {center, radius, scale, {}};
}

const std::vector<CoordinateRemap::Definition>& definitions() {
    static const std::vector<CoordinateRemap::Definition> table = {
        {"NormalEffect", kNone, ""},
        {"MugWarpEffect", centred({0.5, 0.8}), bandWarp("x", "0.6", "0.25")},
        {"Homer", centred({0.5, 0.3}), bandWarp("x", "0.5", "0.25")},
        {"SquareJaw", centred({0.5, 0.8}), bandWarp("y", "0.6", "0.2")},
        {"MugPolarEffect", kNone, polar("vec2(0.0)", "r * vec2(cos(phi * phi), sin(phi * phi))")},
        {"MugPolarRadiusWarp", centred({0.5, 0.5}), radialRescale("2.0 * center - 1.0", "sqrt(r)")},
        {"MugSquishEffect", radial(0.5, 0.3, {0.5, 0.5}), radialRescale("vec2(0.0)", "sqrt(r)")},
        {"Grotesque", radial(0.5, 0.3, {0.5, 0.5}), radialRescale("vec2(0.0)", "exp(r) / 2.7")},
        {"MugPolarPixellateEffect",
         {Point{0.5, 0.5}, {}, {}, SizeF{0.03, 0.03}},
         polar("2.0 * center - 1.0",
               "(r - mod(r, pixelSize.x) + 0.03) * vec2(cos(phi - mod(phi, pixelSize.y)), "
               "sin(phi - mod(phi, pixelSize.y)))")},
        {"MugMirrorEffect", kNone, mirror("if (n.y > 0.0) { n.y = -n.y; }")},
        {"MugReflectionEffect", kNone, mirror("if (n.x > 0.0) { n.x = -n.x; }")},
        {"MugHeadPressEffect", kNone, mirror("if (n.x < 0.0) { n.x = -n.x; }")},
        {"MugQuadEffect", kNone, mirror("n = abs(n);")},
        {"MugMultiplierEffect", kNone, R"(
    // At most five subtractions bring a coordinate of 0..1 into a tile.
    for (int i = 0; i < 5; ++i) {
        if (s.x > 0.2) { s.x -= 0.2; }
        if (s.y > 0.2) { s.y -= 0.2; }
    }
    s = s * (1.0 / 0.2);)"},
        {"MugCensoredEffect", kNone, "\n    s = t - mod(t, vec2(0.02, 0.02));"},
        {"MugShearEffect", radial(0.1, 0.5, {0.5, 0.4}), R"(
    highp vec2 o = t - center;
    s = vec2(t.x, t.y - sin(o.x * 3.14 * 4.0) / 8.0);)"},
        {"MugWavesEffect", radial(0.1, 0.5, {0.5, 0.4}), R"(
    highp vec2 o = t - center;
    highp vec2 wave = cosSin(o.x * 3.14 * 16.0);
    s = center + vec2(o.x / (1.0 + wave.x / 10.0), o.y * (1.0 + wave.y / 12.0));)"},
        {"MugCosinusWaves", radial(0.1, 0.5, {0.5, 0.4}), R"(
    highp vec2 o = t - center;
    s = vec2(t.x - cos(o.y * 3.14 * 6.0) / 12.0, t.y);)"},
        {"MugPlainWavesEffect", radial(0.1, 0.5, {0.5, 0.4}), R"(
    highp vec2 o = t - center;
    s = vec2(t.x, center.y + o.y * (0.75 + cos(o.x * 3.14 * 6.0) / 4.0));)"},
        {"MugOnionFilter", radial(0.5, 0.25, {0.5, 0.55}), R"(
    highp float v = cos((t.x - 0.4) * 3.0 * 3.14);
    highp vec2 u = t - 0.5;
    highp float p = 1.0 + v * (abs(u.y) - 0.5) * (1.0 - abs(u.x));
    highp float q = 1.0 - (0.5 - abs(u.x)) / 1.5;
    s = vec2(u.x / (q * q) + 0.5, u.y * p * p + 0.5);)"},
        {"MugSamuraiFilter", radial(0.5, 0.25, {0.5, 0.55}), R"(
    highp float v = cos(t.y * 2.0 * 3.14) / 1.5;
    highp float u = t.x - 0.5;
    highp float p = 1.0 + v * (abs(u) - 0.5);
    s = vec2(u * p * p + 0.5, t.y);)"},
        {"Teardrop", radial(0.5, 0.25, {0.5, 0.55}), cosineSqueezeThenBulge("cos((t.x - 0.2) * 2.0 * 3.14) / 1.5")},
        {"MugHourGlassEffect", radial(0.5, 0.25, {0.5, 0.55}),
         cosineSqueezeThenBulge("cos((t.x - 0.5) * 2.0 * 3.14) / 1.0")},
    };
    return table;
}

std::string shaderFor(const CoordinateRemap::Definition& definition) {
    const Parameters& p = definition.defaults;
    std::string uniforms;
    if (p.center)
        uniforms += "uniform highp vec2 center;\n";
    if (p.radius)
        uniforms += "uniform highp float radius;\n";
    if (p.scale)
        uniforms += "uniform highp float scale;\n";
    if (p.pixelSize)
        uniforms += "uniform highp vec2 pixelSize;\n";
    return distortionShader(uniforms, definition.body);
}

}  // namespace

// A parameter the class does not have keeps the zero default; its shader does not declare it.
CoordinateRemap::CoordinateRemap(const Definition& definition)
    : CentredDistortion(shaderFor(definition),
                        {definition.defaults.center.value_or(Point{}), definition.defaults.radius.value_or(0.0),
                         definition.defaults.scale.value_or(0.0)}),
      className_(definition.className),
      passThrough_(definition.body.empty()),
      pixelSize_(*this, "pixelSize", definition.defaults.pixelSize.value_or(SizeF{})) {}

const std::vector<CoordinateRemap::Definition>& coordinateRemapDefinitions() {
    return definitions();
}

void registerCoordinateRemaps(ClassRegistry& registry) {
    for (const auto& definition : definitions()) {
        registry.add(definition.className, "ShaderFilter",
                     [&definition] { return std::make_shared<CoordinateRemap>(definition); });
    }
}

}  // namespace zanvio
