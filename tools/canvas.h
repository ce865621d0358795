#pragma once

// A floating-point RGB drawing surface for the asset generators. Shapes are signed-distance
// functions in pixels (negative inside), which gives anti-aliased edges and soft glows from the
// same description.

#include <algorithm>
#include <cmath>
#include <concepts>
#include <functional>
#include <type_traits>
#include <utility>
#include <vector>

#include "media/picture_file.h"
#include "tools/procedural.h"

namespace zanvio::tools {

struct Point {
    double x = 0, y = 0;
    Point operator+(const Point& o) const { return {x + o.x, y + o.y}; }
    Point operator-(const Point& o) const { return {x - o.x, y - o.y}; }
    Point operator*(double s) const { return {x * s, y * s}; }
};
inline double dot(const Point& a, const Point& b) { return a.x * b.x + a.y * b.y; }
inline double length(const Point& p) { return std::hypot(p.x, p.y); }
inline Point rotate(const Point& p, double angle) {
    const double c = std::cos(angle), s = std::sin(angle);
    return {c * p.x - s * p.y, s * p.x + c * p.y};
}

struct Bounds {
    double left, top, right, bottom;
    Bounds grown(double by) const { return {left - by, top - by, right + by, bottom + by}; }
};

struct Disc {
    Point centre;
    double radius;
    double distance(Point p) const { return length(p - centre) - radius; }
    Bounds bounds() const {
        return {centre.x - radius, centre.y - radius, centre.x + radius, centre.y + radius};
    }
};

// A line segment with round ends, as thick as twice its radius.
struct Capsule {
    Point a, b;
    double radius;
    double distance(Point p) const {
        const Point pa = p - a, ba = b - a;
        const double h = std::clamp(dot(pa, ba) / std::max(dot(ba, ba), 1e-9), 0.0, 1.0);
        return length(pa - ba * h) - radius;
    }
    Bounds bounds() const {
        return Bounds{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)}.grown(radius);
    }
};

struct Ellipse {
    Point centre;
    double radiusX, radiusY;
    double angle = 0;
    double distance(Point p) const {
        const Point q = rotate(p - centre, -angle);
        const double k0 = std::hypot(q.x / radiusX, q.y / radiusY);
        const double k1 = std::hypot(q.x / (radiusX * radiusX), q.y / (radiusY * radiusY));
        return k1 > 1e-9 ? k0 * (k0 - 1.0) / k1 : -std::min(radiusX, radiusY);
    }
    Bounds bounds() const {
        const double r = std::max(radiusX, radiusY);
        return {centre.x - r, centre.y - r, centre.x + r, centre.y + r};
    }
};

// A rectangle turned by an angle, with rounded corners.
struct Box {
    Point centre;
    double halfWidth, halfHeight;
    double angle = 0;
    double corner = 0;
    double distance(Point p) const {
        const Point q = rotate(p - centre, -angle);
        const double dx = std::abs(q.x) - halfWidth + corner, dy = std::abs(q.y) - halfHeight + corner;
        return std::hypot(std::max(dx, 0.0), std::max(dy, 0.0)) + std::min(std::max(dx, dy), 0.0) - corner;
    }
    Bounds bounds() const {
        const double r = std::hypot(halfWidth, halfHeight);
        return {centre.x - r, centre.y - r, centre.x + r, centre.y + r};
    }
};

// A heart standing on its tip; size is about its width.
struct Heart {
    Point centre;
    double size;
    double angle = 0;
    double distance(Point p) const {
        // The classic heart distance in a unit frame with y up, tip at the origin, top near 1.
        Point q = rotate(p - centre, -angle) * (1.0 / (size * 0.85));
        q = {std::abs(q.x), -q.y + 0.5};
        double d;
        if (q.y + q.x > 1.0) {
            d = length(q - Point{0.25, 0.75}) - std::sqrt(2.0) / 4.0;
        } else {
            const double m = 0.5 * std::max(q.x + q.y, 0.0);
            d = std::sqrt(std::min(dot(q - Point{0.0, 1.0}, q - Point{0.0, 1.0}), dot(q - Point{m, m}, q - Point{m, m}))) *
                (q.x - q.y > 0 ? 1.0 : -1.0);
        }
        return d * size * 0.85;
    }
    Bounds bounds() const {
        const double r = size;
        return {centre.x - r, centre.y - r, centre.x + r, centre.y + r};
    }
};

// A piece of a circle drawn as a line with round ends, as thick as twice halfWidth. Angles in
// radians, clockwise on screen (y points down), the sweep from start; a full turn is a ring.
struct Arc {
    Point centre;
    double radius;
    double start, sweep;
    double halfWidth;
    Point at(double angle) const { return centre + Point{std::cos(angle), std::sin(angle)} * radius; }
    double distance(Point p) const {
        const Point q = p - centre;
        double along = std::fmod(std::atan2(q.y, q.x) - start, kTau);
        if (along < 0) {
            along += kTau;
        }
        if (along <= sweep) {
            return std::abs(length(q) - radius) - halfWidth;
        }
        return std::min(length(p - at(start)), length(p - at(start + sweep))) - halfWidth;
    }
    Bounds bounds() const {
        const double r = radius + halfWidth;
        return {centre.x - r, centre.y - r, centre.x + r, centre.y + r};
    }
};

// A filled polygon, any simple outline (stars and arrows too), corners in either order.
struct Polygon {
    std::vector<Point> corners;
    double distance(Point p) const {
        double nearest = dot(p - corners[0], p - corners[0]);
        double sign = 1.0;
        for (size_t i = 0, j = corners.size() - 1; i < corners.size(); j = i++) {
            const Point edge = corners[j] - corners[i], w = p - corners[i];
            const Point b = w - edge * std::clamp(dot(w, edge) / std::max(dot(edge, edge), 1e-12), 0.0, 1.0);
            nearest = std::min(nearest, dot(b, b));
            // Crossings of a ray to the right flip the sign: odd means inside.
            const bool up = p.y >= corners[i].y, down = p.y < corners[j].y, left = edge.x * w.y > edge.y * w.x;
            if ((up && down && left) || (!up && !down && !left)) {
                sign = -sign;
            }
        }
        return sign * std::sqrt(nearest);
    }
    Bounds bounds() const {
        Bounds b{corners[0].x, corners[0].y, corners[0].x, corners[0].y};
        for (const Point& c : corners) {
            b = {std::min(b.left, c.x), std::min(b.top, c.y), std::max(b.right, c.x), std::max(b.bottom, c.y)};
        }
        return b;
    }
};

// A cog wheel with square-ish teeth: the settings sign wherever it is drawn.
inline Polygon gear(Point centre, double outer, double root, int teeth) {
    std::vector<Point> corners;
    const double pitch = kTau / teeth;
    for (int k = 0; k < teeth; ++k) {
        const double a = k * pitch;
        for (const auto& [angle, radius] : {std::pair{a - pitch * 0.29, root}, std::pair{a - pitch * 0.17, outer},
                                            std::pair{a + pitch * 0.17, outer}, std::pair{a + pitch * 0.29, root}}) {
            corners.push_back(centre + Point{std::cos(angle), std::sin(angle)} * radius);
        }
    }
    return Polygon{corners};
}

// A line through several points with round ends and round joins.
struct Polyline {
    std::vector<Point> points;
    double halfWidth;
    double distance(Point p) const {
        double d = length(p - points[0]) - halfWidth;
        for (size_t i = 1; i < points.size(); ++i) {
            d = std::min(d, Capsule{points[i - 1], points[i], halfWidth}.distance(p));
        }
        return d;
    }
    Bounds bounds() const { return Polygon{points}.bounds().grown(halfWidth); }
};

// The edge of a shape drawn as a line centred on it: a ring from a disc, a frame from a box.
template <class S>
struct Outline {
    S shape;
    double halfWidth;
    double distance(Point p) const { return std::abs(shape.distance(p)) - halfWidth; }
    Bounds bounds() const { return shape.bounds().grown(halfWidth); }
};

// Any shape with bounds, held by value, so that shapes of different kinds go in one list.
class AnyShape {
public:
    template <class S>
        requires(!std::same_as<std::remove_cvref_t<S>, AnyShape>)
    AnyShape(S shape)  // converting on purpose, so that lists of shapes read plainly
        : bounds_(shape.bounds()), distance_([shape = std::move(shape)](Point p) { return shape.distance(p); }) {}
    double distance(Point p) const { return distance_(p); }
    Bounds bounds() const { return bounds_; }

private:
    Bounds bounds_;
    std::function<double(Point)> distance_;
};

// Several shapes as one, so that a drawing of many strokes gets one clean edge where they meet.
struct Union {
    std::vector<AnyShape> parts;
    double distance(Point p) const {
        double d = 1e9;
        for (const AnyShape& part : parts) {
            d = std::min(d, part.distance(p));
        }
        return d;
    }
    Bounds bounds() const {
        Bounds b{1e9, 1e9, -1e9, -1e9};
        for (const AnyShape& part : parts) {
            const Bounds o = part.bounds();
            b = {std::min(b.left, o.left), std::min(b.top, o.top), std::max(b.right, o.right), std::max(b.bottom, o.bottom)};
        }
        return b;
    }
};

// The part of shape a that lies inside shape b (an eyelid inside its eye, a tongue in a mouth).
template <class A, class B>
struct Intersection {
    A a;
    B b;
    double distance(Point p) const { return std::max(a.distance(p), b.distance(p)); }
    Bounds bounds() const { return a.bounds(); }
};

// A shape made thicker (or thinner, with a negative amount) all round: lips around a mouth.
template <class S>
struct Grown {
    S shape;
    double by;
    double distance(Point p) const { return shape.distance(p) - by; }
    Bounds bounds() const { return shape.bounds().grown(std::max(by, 0.0)); }
};

// Everything but the shape; meant as the second part of an Intersection, which takes its bounds
// from the first.
template <class S>
struct Outside {
    S shape;
    double distance(Point p) const { return -shape.distance(p); }
};

// Calls visitor(x, y) for each pixel of a width x height surface that the bounds (in pixels) touch.
template <class Visitor>
void forEachPixelIn(const Bounds& bounds, int width, int height, Visitor&& visitor) {
    const int x0 = std::max(0, static_cast<int>(std::floor(bounds.left)));
    const int y0 = std::max(0, static_cast<int>(std::floor(bounds.top)));
    const int x1 = std::min(width - 1, static_cast<int>(std::ceil(bounds.right)));
    const int y1 = std::min(height - 1, static_cast<int>(std::ceil(bounds.bottom)));
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            visitor(x, y);
        }
    }
}

class Canvas {
public:
    Canvas(int width, int height, Rgb background = {}) : width_(width), height_(height), pixels_(size_t(width) * height, background) {}

    int width() const { return width_; }
    int height() const { return height_; }
    Rgb& at(int x, int y) { return pixels_[size_t(y) * width_ + x]; }
    const Rgb& at(int x, int y) const { return pixels_[size_t(y) * width_ + x]; }
    void fill(Rgb colour) { std::fill(pixels_.begin(), pixels_.end(), colour); }

    // Sets every pixel from shader(u, v, x, y): u and v run 0..1 across and down at pixel centres.
    template <class Shader>
    void shade(Shader&& shader) {
        for (int y = 0; y < height_; ++y) {
            for (int x = 0; x < width_; ++x) {
                at(x, y) = shader((x + 0.5) / width_, (y + 0.5) / height_, x, y);
            }
        }
    }

    // Covers the shape with a colour at the given opacity, edges anti-aliased over one pixel.
    template <class Shape>
    void paint(const Shape& shape, Rgb colour, double opacity = 1.0) {
        visit(shape.bounds().grown(1.0), [&](Rgb& pixel, Point p) {
            const double coverage = clamp01(0.5 - shape.distance(p)) * opacity;
            if (coverage > 0) {
                pixel = mix(pixel, colour, coverage);
            }
        });
    }

    // Adds light: full inside the shape, fading with distance over the glow radius.
    template <class Shape>
    void glow(const Shape& shape, Rgb colour, double radius) {
        visit(shape.bounds().grown(radius * 4.0), [&](Rgb& pixel, Point p) {
            const double d = std::max(shape.distance(p), 0.0);
            pixel += colour * std::exp(-d / radius);
        });
    }

    // The picture as 8-bit RGBA, opaque.
    RgbaImage toRgba() const {
        RgbaImage image(width_, height_);
        for (size_t i = 0; i < pixels_.size(); ++i) {
            const Rgb c = clamp01(pixels_[i]);
            uint8_t* out = image.pixels.data() + i * 4;
            out[0] = static_cast<uint8_t>(std::lround(c.r * 255));
            out[1] = static_cast<uint8_t>(std::lround(c.g * 255));
            out[2] = static_cast<uint8_t>(std::lround(c.b * 255));
            out[3] = 255;
        }
        return image;
    }

    // Half the size in each direction, each pixel the mean of four.
    Canvas halved() const {
        Canvas half(width_ / 2, height_ / 2);
        for (int y = 0; y < half.height_; ++y) {
            for (int x = 0; x < half.width_; ++x) {
                half.at(x, y) = (at(2 * x, 2 * y) + at(2 * x + 1, 2 * y) + at(2 * x, 2 * y + 1) + at(2 * x + 1, 2 * y + 1)) * 0.25;
            }
        }
        return half;
    }

private:
    template <class Visitor>
    void visit(const Bounds& bounds, Visitor&& visitor) {
        forEachPixelIn(bounds, width_, height_, [&](int x, int y) { visitor(at(x, y), Point{x + 0.5, y + 0.5}); });
    }

    int width_;
    int height_;
    std::vector<Rgb> pixels_;
};

// A jagged electric path from a to b by midpoint displacement, with forks; returns its pieces.
struct Bolt {
    std::vector<Capsule> trunk;
    std::vector<Capsule> branches;
};

inline void addJaggedPath(std::vector<Capsule>& out, Random& random, Point a, Point b, double roughness, int depth,
                          double radius) {
    if (depth == 0) {
        out.push_back({a, b, radius});
        return;
    }
    const Point d = b - a;
    const Point normal = Point{-d.y, d.x} * (1.0 / std::max(length(d), 1e-9));
    const Point middle = (a + b) * 0.5 + normal * (random.gaussian() * roughness * length(d) * 0.25);
    addJaggedPath(out, random, a, middle, roughness, depth - 1, radius);
    addJaggedPath(out, random, middle, b, roughness, depth - 1, radius);
}

inline Bolt makeBolt(Random& random, Point from, Point to, double radius, int forks) {
    Bolt bolt;
    addJaggedPath(bolt.trunk, random, from, to, 0.45, 6, radius);
    for (int f = 0; f < forks && !bolt.trunk.empty(); ++f) {
        const Capsule& start = bolt.trunk[static_cast<size_t>(random.range(0.1, 0.8) * static_cast<double>(bolt.trunk.size()))];
        const Point direction = rotate(to - from, random.range(-0.9, 0.9)) * random.range(0.15, 0.4);
        addJaggedPath(bolt.branches, random, start.b, start.b + direction, 0.7, 5, radius * 0.55);
    }
    return bolt;
}

// Draws a bolt: a white-hot core inside a coloured glow.
inline void drawBolt(Canvas& canvas, const Bolt& bolt, Rgb glowColour, double brightness) {
    for (const auto* pieces : {&bolt.trunk, &bolt.branches}) {
        const double weight = pieces == &bolt.trunk ? 1.0 : 0.6;
        for (const Capsule& piece : *pieces) {
            canvas.glow(piece, glowColour * (0.12 * brightness * weight), piece.radius * 4.0);
        }
        // Opaque cores, dimmed by colour rather than opacity, so joints do not build up.
        for (const Capsule& piece : *pieces) {
            canvas.paint(piece, grey(0.35 + 0.65 * clamp01(brightness * weight)));
        }
    }
}

}  // namespace zanvio::tools
