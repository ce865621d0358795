#pragma once

// The application icon on a 256-point square: an orange rounded square with a funny face, googly
// eyes and a big red nose. One description gives the pixel pictures at any size and the scalable
// picture, so they always show the same face.

#include <cstdio>
#include <numbers>
#include <string>

#include "tools/canvas.h"
#include "tools/layer.h"
#include "tools/palette.h"

namespace zanvio::tools::app_icon {

constexpr double kSize = 256;

// Light from the top left, deeper orange towards the bottom right: the shade of a point is its
// distance along the light's direction, 0 at the top left corner and 1 at kShadeLength.
inline const Point kLightDirection{0.35, 1};
constexpr double kShadeLength = kSize * 1.35;
constexpr Rgb kLitOrange = hex(0xFF9A4A);
constexpr Rgb kDeepOrange = hex(0xF0630A);

inline const Box kTile{{128, 128}, 116, 116, 0, 52};

// Googly eyes of two sizes, each pupil looking its own way, with a soft shadow below.
struct Eye {
    Point centre;
    double radius;
    Point look;
    Disc white() const { return {centre, radius}; }
    Disc shadow() const { return {centre + Point{0, 4}, radius}; }
    Disc pupil() const { return {centre + look * (radius * 0.55), radius * 0.42}; }
    Disc glint() const { return {pupil().centre + Point{-0.35, -0.35} * (radius * 0.42), radius * 0.11}; }
};
inline const Eye kEyes[] = {{{86, 98}, 33, {-0.45, 0.5}}, {{168, 90}, 39, {0.5, -0.4}}};
constexpr double kEyeShadowOpacity = 0.18, kEyeShadowSoftness = 6, kEyeRimHalfWidth = 3;

inline const Arc kSmile{{128, 142}, 64, 0.55, std::numbers::pi - 1.1, 7};

// The nose overhangs the smile, with a soft shadow beneath and a shine on top.
inline const Ellipse kNose{{128, 152}, 37, 31};
constexpr Rgb kNoseRed = hex(0xE8412B);
inline const Ellipse kNoseShadow{{128, 161}, 37, 29};
constexpr Rgb kNoseShadowColour = hex(0x7A2A00);
constexpr double kNoseShadowOpacity = 0.35, kNoseShadowSoftness = 10;
inline const Ellipse kNoseShine{{115, 139}, 14, 9, -0.5};
constexpr double kNoseShineOpacity = 0.6, kNoseShineSoftness = 5;

// The icon at scale pixels to the point.
inline Layer draw(double scale) {
    Layer layer(kSize, kSize, scale);
    layer.shade(kTile, [](Point p) {
        const double t = clamp01(dot(p, kLightDirection) / kShadeLength);
        return t < 0.5 ? mix(kLitOrange, kOrange, t * 2) : mix(kOrange, kDeepOrange, t * 2 - 1);
    });
    for (const Eye& eye : kEyes) {
        layer.paintSoft(eye.shadow(), kInk, kEyeShadowOpacity, kEyeShadowSoftness);
        layer.paint(eye.white(), kWhite);
        layer.paint(Outline<Disc>{eye.white(), kEyeRimHalfWidth}, kInk);
        layer.paint(eye.pupil(), kInk);
        layer.paint(eye.glint(), kWhite);
    }
    layer.paint(kSmile, kInk);
    layer.paintSoft(kNoseShadow, kNoseShadowColour, kNoseShadowOpacity, kNoseShadowSoftness);
    layer.paint(kNose, kNoseRed);
    layer.paintSoft(kNoseShine, kWhite, kNoseShineOpacity, kNoseShineSoftness);
    return layer;
}

namespace detail {

inline std::string format(const char* pattern, auto... values) {
    char text[512];
    std::snprintf(text, sizeof text, pattern, values...);
    return text;
}

inline std::string colour(Rgb c) {
    const auto byte = [](double v) { return static_cast<int>(std::lround(clamp01(v) * 255)); };
    return format("#%02X%02X%02X", byte(c.r), byte(c.g), byte(c.b));
}

// A soft edge ramps over `softness` points; a Gaussian blur of a quarter of that looks the same.
inline std::string blur(const char* id, double softness) {
    return format("<filter id=\"%s\" x=\"-50%%\" y=\"-50%%\" width=\"200%%\" height=\"200%%\">"
                  "<feGaussianBlur stdDeviation=\"%g\"/></filter>\n",
                  id, softness / 4);
}

inline std::string disc(const Disc& d, Rgb fill, const std::string& extra = {}) {
    return format("<circle cx=\"%g\" cy=\"%g\" r=\"%g\" fill=\"%s\"%s/>\n", d.centre.x, d.centre.y, d.radius,
                  colour(fill).c_str(), extra.c_str());
}

inline std::string ellipse(const Ellipse& e, Rgb fill, const std::string& extra = {}) {
    return format("<ellipse cx=\"%g\" cy=\"%g\" rx=\"%g\" ry=\"%g\" fill=\"%s\" transform=\"rotate(%g %g %g)\"%s/>\n",
                  e.centre.x, e.centre.y, e.radiusX, e.radiusY, colour(fill).c_str(),
                  e.angle * 180 / std::numbers::pi, e.centre.x, e.centre.y, extra.c_str());
}

}  // namespace detail

// The same icon as scalable vector graphics.
inline std::string svg() {
    using namespace detail;
    const Point shadeEnd = kLightDirection * (kShadeLength / dot(kLightDirection, kLightDirection));
    std::string text = format("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%g\" height=\"%g\" viewBox=\"0 0 %g %g\">\n",
                              kSize, kSize, kSize, kSize);
    text += "<defs>\n";
    text += format("<linearGradient id=\"light\" gradientUnits=\"userSpaceOnUse\" x1=\"0\" y1=\"0\" x2=\"%g\" y2=\"%g\">"
                   "<stop offset=\"0\" stop-color=\"%s\"/><stop offset=\"0.5\" stop-color=\"%s\"/>"
                   "<stop offset=\"1\" stop-color=\"%s\"/></linearGradient>\n",
                   shadeEnd.x, shadeEnd.y, colour(kLitOrange).c_str(), colour(kOrange).c_str(),
                   colour(kDeepOrange).c_str());
    text += blur("eyeShadow", kEyeShadowSoftness) + blur("noseShadow", kNoseShadowSoftness) +
            blur("noseShine", kNoseShineSoftness);
    text += "</defs>\n";
    text += format("<rect x=\"%g\" y=\"%g\" width=\"%g\" height=\"%g\" rx=\"%g\" fill=\"url(#light)\"/>\n",
                   kTile.centre.x - kTile.halfWidth, kTile.centre.y - kTile.halfHeight, kTile.halfWidth * 2,
                   kTile.halfHeight * 2, kTile.corner);
    for (const Eye& eye : kEyes) {
        text += disc(eye.shadow(), kInk, format(" opacity=\"%g\" filter=\"url(#eyeShadow)\"", kEyeShadowOpacity));
        text += disc(eye.white(), kWhite,
                     format(" stroke=\"%s\" stroke-width=\"%g\"", colour(kInk).c_str(), kEyeRimHalfWidth * 2));
        text += disc(eye.pupil(), kInk) + disc(eye.glint(), kWhite);
    }
    const Point from = kSmile.at(kSmile.start), to = kSmile.at(kSmile.start + kSmile.sweep);
    text += format("<path d=\"M %g %g A %g %g 0 %d 1 %g %g\" fill=\"none\" stroke=\"%s\" stroke-width=\"%g\" "
                   "stroke-linecap=\"round\"/>\n",
                   from.x, from.y, kSmile.radius, kSmile.radius, kSmile.sweep > std::numbers::pi ? 1 : 0, to.x, to.y,
                   colour(kInk).c_str(), kSmile.halfWidth * 2);
    text += ellipse(kNoseShadow, kNoseShadowColour,
                    format(" opacity=\"%g\" filter=\"url(#noseShadow)\"", kNoseShadowOpacity));
    text += ellipse(kNose, kNoseRed);
    text += ellipse(kNoseShine, kWhite, format(" opacity=\"%g\" filter=\"url(#noseShine)\"", kNoseShineOpacity));
    return text + "</svg>\n";
}

}  // namespace zanvio::tools::app_icon
