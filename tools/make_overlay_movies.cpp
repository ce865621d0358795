// Draws the overlay movies of the colour filters, each a seamless loop that suits the blend it is
// made for: black leaves the picture alone under screen and difference, white under multiply,
// mid grey under hard light and overlay, pure green under chroma key. Every movie is written at
// full size, as a half-size "_lq.mov" variant for older devices and as a "_thumb.jpg" still.
// Also draws the still light-ray picture screen-blended by the dramatic filter.
//
// usage: make_overlay_movies OUTPUT_FOLDER
#include <algorithm>
#include <array>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "media/media_error.h"

#include "media/media_encoder.h"
#include "media/picture_file.h"
#include "tools/canvas.h"
#include "tools/overlay_timing.h"

namespace {

using namespace zanvio::tools;
namespace timing = zanvio::tools::overlay;

constexpr int kWidth = 360;
constexpr int kHeight = 640;
constexpr int kFramesPerSecond = 30;

const Rgb kBlack{0, 0, 0};
const Rgb kWhite{1, 1, 1};
const Rgb kKeyGreen{0, 1, 0};

// Loops a value along a closed path: position on a circle of the loop's phase.
double orbit(double phase, double turns, double offset) { return std::sin(kTau * (phase * turns + offset)); }

// Height of a rising or falling thing that leaves one edge as it enters at the other: 0..1
// across the frame plus a margin, repeating `laps` times per loop.
double lap(double phase, double laps, double offset) { return loopPhase(phase * laps + offset, 1.0); }

// ---- Burn (multiply): flames licking up from the bottom and the sides, rising embers.

void drawBurn(Canvas& canvas, double t) {
    const double phase = t / timing::kBurnSeconds;
    // Noise scrolls up by whole lattice periods per loop and evolves around a periodic z.
    canvas.shade([&](double u, double v, int, int) {
        const double n = periodicFbm(u * 7.0, v * 4.0 + phase * 8.0, phase * 3.0, 4, 0, 8, 3);
        const double bottom = smoothstep(0.5, 1.08, v);
        const double sides = smoothstep(0.14, 0.0, std::min(u, 1.0 - u)) * 0.6 * smoothstep(0.1, 0.9, v);
        const double heat = clamp01(bottom + sides + (n - 0.5) * 1.5 * mix(0.45, 1.0, smoothstep(0.3, 0.8, v)) - 0.08);
        static const Rgb fire[] = {{1.0, 0.97, 0.92}, {1.0, 0.88, 0.58}, {1.0, 0.64, 0.24}, {0.96, 0.38, 0.1},
                                   {0.6, 0.12, 0.04}};
        const double flicker = 0.03 * periodicNoise(phase * 9.0, 0.5, 0.0, 9);
        return ramp(fire, heat) * (1.0 - flicker);
    });
    static Random random(3);
    static const auto embers = [] {
        std::vector<std::array<double, 4>> list;  // x, offset, laps, size
        for (int i = 0; i < 26; ++i) {
            list.push_back({random.next(), random.next(), random.next() < 0.5 ? 1.0 : 2.0, random.range(1.8, 3.4)});
        }
        return list;
    }();
    for (const auto& [x, offset, laps, size] : embers) {
        const double rise = lap(phase, laps, offset);
        const Point centre{(x + 0.04 * orbit(phase, 2, offset)) * kWidth, (1.02 - rise * 0.75) * kHeight};
        const double fade = smoothstep(1.0, 0.5, rise);
        canvas.paint(Disc{centre, size}, Rgb{1.0, 0.45, 0.1}, fade);
    }
}

// ---- Shocked (hard light): crackling arcs around the edges and blinding discharges.

void drawShocked(Canvas& canvas, double t) {
    const double phase = t / timing::kShockedSeconds;
    const int frame = static_cast<int>(std::lround(t * kFramesPerSecond));
    double level = 0;
    for (const auto& zap : timing::kZaps) {
        level = std::max(level, timing::eventLevel(zap, t));
    }
    // A dim blue-grey ground with darkened edges; a discharge floods it with cold light.
    canvas.shade([&](double u, double v, int, int) {
        const double edge = std::hypot(u - 0.5, (v - 0.5) * 0.8) * 1.6;
        const double shimmer = 0.03 * periodicNoise(u * 6, v * 6, phase * 6, 0, 0, 6);
        const Rgb ground = Rgb{0.47, 0.49, 0.55} - grey(0.2 * edge * edge) + grey(shimmer);
        return mix(ground, Rgb{0.66, 0.72, 0.9}, level * 0.7);
    });
    Random random(static_cast<uint64_t>(frame) * 7 + 1);
    // Small arcs jump along the border on every frame.
    for (int i = 0; i < 2; ++i) {
        const bool vertical = random.next() < 0.5;
        const double along = random.range(0.1, 0.9);
        const double side = random.next() < 0.5 ? 0.02 : 0.98;
        const Point a = vertical ? Point{side * kWidth, along * kHeight} : Point{along * kWidth, side * kHeight};
        const Point run = vertical ? Point{0, random.range(-150, 150)} : Point{random.range(-150, 150), 0};
        const Point b = a + run + Point{random.range(-25, 25), random.range(-25, 25)};
        drawBolt(canvas, makeBolt(random, a, b, 1.1, 1), Rgb{0.5, 0.7, 1.0}, 0.75);
    }
    if (level > 0.05) {
        for (int i = 0; i < 2; ++i) {
            const Point a{random.range(0.0, 1.0) * kWidth, random.next() < 0.5 ? 0.0 : kHeight};
            const Point b{random.range(0.0, 1.0) * kWidth, random.range(0.25, 0.75) * kHeight};
            drawBolt(canvas, makeBolt(random, a, b, 2.2, 3), Rgb{0.55, 0.75, 1.0}, std::min(1.0, 0.4 + level));
        }
    }
}

// ---- Static (screen): TV snow with a rolling bright band and torn lines.

void drawStatic(Canvas& canvas, double t) {
    const double phase = t / timing::kStaticSeconds;
    const auto frame = static_cast<uint32_t>(std::lround(t * kFramesPerSecond));
    const double band = lap(phase, 1.0, 0.0) * 1.4 - 0.2;
    canvas.shade([&](double, double v, int x, int y) {
        const double grain = hash01(static_cast<uint32_t>(x / 2), static_cast<uint32_t>(y / 2), frame);
        const double roll = std::exp(-std::pow((v - band) / 0.07, 2.0));
        const double tear = hash01(static_cast<uint32_t>(y / 3), frame, 77) > 0.985 ? 0.25 : 0.0;
        const double value = std::pow(grain, 1.8) * (0.55 + 0.3 * roll) + 0.06 * roll + tear * grain;
        return Rgb{0.92, 0.96, 1.0} * value;
    });
}

// ---- Rainbow (screen): warm light leaks drifting around the edges and a fading rainbow arc.

void drawRainbow(Canvas& canvas, double t) {
    const double phase = t / timing::kRainbowSeconds;
    struct Leak {
        Point centre, swing;
        double radius, offset;
        Rgb colour;
    };
    static const Leak leaks[] = {
        {{0.0, 0.15}, {0.12, 0.08}, 0.55, 0.0, {1.0, 0.42, 0.08}},
        {{1.0, 0.35}, {0.10, 0.12}, 0.50, 0.3, {0.95, 0.18, 0.45}},
        {{0.1, 0.85}, {0.15, 0.06}, 0.50, 0.6, {1.0, 0.75, 0.25}},
        {{0.95, 0.95}, {0.08, 0.10}, 0.45, 0.8, {0.25, 0.45, 1.0}},
    };
    const double aspect = static_cast<double>(kHeight) / kWidth;
    canvas.shade([&](double u, double v, int, int) {
        Rgb light;
        for (const Leak& leak : leaks) {
            const double cx = leak.centre.x + leak.swing.x * orbit(phase, 1, leak.offset);
            const double cy = leak.centre.y + leak.swing.y * orbit(phase, 1, leak.offset + 0.25);
            const double d = std::hypot(u - cx, (v - cy) * aspect) / leak.radius;
            const double breathe = 0.65 + 0.35 * orbit(phase, 2, leak.offset);
            light += leak.colour * (std::exp(-d * d * 2.5) * 0.9 * breathe);
        }
        // The arc: hue by distance from its centre, red outside, violet inside.
        const double r = std::hypot(u + 0.15, (v - 1.05) * aspect);
        const double across = (r - 1.05) / 0.2;
        if (across > -1.0 && across < 1.0) {
            const double strength = 0.55 * (0.5 - 0.5 * std::cos(kTau * phase)) * (1.0 - std::pow(across, 4.0));
            light += hsv(0.75 * std::pow(1.0 - (across + 1.0) / 2.0, 1.4), 0.8, 1.0) * strength;
        }
        return light;
    });
}

// ---- Shattered (chroma key): a web of cracks on the key green with glints running along it.

struct CrackWeb {
    std::vector<Capsule> lines;
    Point impact;
};

const CrackWeb& crackWeb() {
    static const CrackWeb web = [] {
        CrackWeb result;
        Random random(15);
        result.impact = {0.62 * kWidth, 0.36 * kHeight};
        constexpr int kRays = 15;
        std::vector<std::vector<Point>> rays;
        for (int i = 0; i < kRays; ++i) {
            double angle = kTau * (i + random.range(-0.3, 0.3)) / kRays;
            std::vector<Point> ray{result.impact};
            Point p = result.impact;
            for (int step = 0; step < 40; ++step) {
                angle += random.range(-0.18, 0.18);
                p = p + Point{std::cos(angle), std::sin(angle)} * random.range(14, 26);
                ray.push_back(p);
            }
            rays.push_back(ray);
        }
        for (const auto& ray : rays) {
            for (size_t s = 1; s < ray.size(); ++s) {
                result.lines.push_back({ray[s - 1], ray[s], s < 4 ? 1.3 : 0.9});
            }
        }
        // Rings between neighbouring rays make the spider web; inner rings are denser.
        for (const size_t ringStep : {2u, 4u, 7u, 11u}) {
            for (int i = 0; i < kRays; ++i) {
                if (random.next() < 0.25) {
                    continue;
                }
                const auto& a = rays[i];
                const auto& b = rays[(i + 1) % kRays];
                const Point from = a[std::min(ringStep, a.size() - 1)];
                const Point to = b[std::min(ringStep + (random.next() < 0.5 ? 1 : 0), b.size() - 1)];
                const Point bend = (from + to) * 0.5 + (((from + to) * 0.5 - result.impact) * random.range(0.03, 0.12));
                result.lines.push_back({from, bend, 0.8});
                result.lines.push_back({bend, to, 0.8});
            }
        }
        return result;
    }();
    return web;
}

void drawShattered(Canvas& canvas, double t) {
    const CrackWeb& web = crackWeb();
    canvas.fill(kKeyGreen);
    // A slow sweep of light across the glass brightens the cracks it passes.
    const double sweep = lap(t / timing::kShatteredSeconds, 1.0, 0.0) * 1.6 - 0.3;
    // Shadowed edges first, then the bright fracture lines over every joint.
    for (const Capsule& line : web.lines) {
        canvas.paint(Capsule{line.a, line.b, line.radius + 1.0}, Rgb{0.36, 0.38, 0.42});
    }
    for (const Capsule& line : web.lines) {
        const Point middle = (line.a + line.b) * 0.5;
        const double along = (middle.x / kWidth + middle.y / kHeight) * 0.5;
        const double lit = std::exp(-std::pow((along - sweep) / 0.12, 2.0));
        canvas.paint(line, mix(Rgb{0.78, 0.8, 0.84}, kWhite, lit));
    }
    // The impact: a small crushed star of glass.
    Random random(151);
    for (int i = 0; i < 24; ++i) {
        const Point tip = web.impact + rotate(Point{random.range(4, 18), 0}, random.range(0, kTau));
        canvas.paint(Capsule{web.impact, tip, 0.7}, Rgb{0.92, 0.94, 0.97});
    }
    canvas.paint(Disc{web.impact, 3.0}, kWhite);
    // Glints: four-pointed sparkles hopping along the cracks.
    for (size_t g = 0; g < std::size(timing::kGlints); ++g) {
        const double level = timing::eventLevel(timing::kGlints[g], t);
        if (level <= 0) {
            continue;
        }
        Random place(40 + g);
        const Capsule& line = web.lines[static_cast<size_t>(place.next() * static_cast<double>(web.lines.size()))];
        const double grow = std::sin(std::numbers::pi * (1.0 - level / timing::kGlints[g].strength));
        const double arm = 14.0 * grow * timing::kGlints[g].strength;
        for (const double angle : {0.0, std::numbers::pi / 2}) {
            const Point d = rotate(Point{arm, 0}, angle + 0.3);
            canvas.paint(Capsule{line.b - d, line.b + d, 0.9 * grow}, kWhite);
        }
        canvas.paint(Disc{line.b, 2.5 * grow}, kWhite);
    }
}

// ---- Bubbles (screen): soap bubbles of all sizes rising and wobbling.

void drawBubbles(Canvas& canvas, double t) {
    const double phase = t / timing::kBubblesSeconds;
    struct Bubble {
        double x, offset, radius, laps, wobble;
    };
    static const std::vector<Bubble> bubbles = [] {
        Random random(16);
        std::vector<Bubble> list;
        for (int i = 0; i < 30; ++i) {
            const double radius = 6.0 + 34.0 * std::pow(random.next(), 2.0);
            list.push_back({random.range(0.05, 0.95), random.next(), radius, radius > 20 ? 1.0 : 2.0, random.next()});
        }
        return list;
    }();
    canvas.fill(kBlack);
    for (const Bubble& bubble : bubbles) {
        const double margin = bubble.radius / kHeight + 0.02;
        const double y = (1.0 + margin) - lap(phase, bubble.laps, bubble.offset) * (1.0 + 2.0 * margin);
        const Point centre{(bubble.x + 0.025 * orbit(phase, 3, bubble.wobble)) * kWidth, y * kHeight};
        const double r = bubble.radius;
        const double rim = std::max(1.0, r * 0.07);
        const Disc body{centre, r};
        canvas.glow(body, Rgb{0.04, 0.06, 0.08}, r * 0.3);
        // The rim shimmers in thin-film colours that turn as the bubble climbs.
        for (int k = 0; k < 24; ++k) {
            const double a = kTau * k / 24;
            const Point p0 = centre + Point{std::cos(a), std::sin(a)} * r;
            const Point p1 = centre + Point{std::cos(a + kTau / 24), std::sin(a + kTau / 24)} * r;
            const Rgb film = hsv(a / kTau + phase * bubble.laps, 0.35, 0.75);
            canvas.paint(Capsule{p0, p1, rim * 0.5}, film, 0.9);
        }
        canvas.paint(Ellipse{centre + Point{-0.38, -0.4} * r, r * 0.22, r * 0.12, -0.75}, Rgb{0.95, 0.97, 1.0});
        canvas.paint(Disc{centre + Point{0.4, 0.38} * r, r * 0.07}, Rgb{0.5, 0.6, 0.7});
    }
}

// ---- TV (overlay): scanlines, phosphor stripes, a curved dark bezel and a rolling bar.

void drawTv(Canvas& canvas, double t) {
    const double phase = t / timing::kTvSeconds;
    const double bar = lap(phase, 1.0, 0.0) * 1.3 - 0.15;
    const double flicker = 0.012 * orbit(phase, 15, 0.0);
    const Box screen{{kWidth / 2.0, kHeight / 2.0}, kWidth * 0.47, kHeight * 0.47, 0.0, kWidth * 0.12};
    canvas.shade([&](double u, double v, int x, int y) {
        const double scan = (y % 4) < 2 ? -0.07 : 0.05;
        const Rgb triad = x % 3 == 0 ? Rgb{0.03, -0.01, -0.01} : x % 3 == 1 ? Rgb{-0.01, 0.03, -0.01} : Rgb{-0.01, -0.01, 0.03};
        const double roll = 0.07 * std::exp(-std::pow((v - bar) / 0.05, 2.0));
        const double corner = std::hypot(u - 0.5, v - 0.5);
        const double bezel = smoothstep(-8.0, 6.0, screen.distance(Point{x + 0.5, y + 0.5}));
        const double value = 0.5 + scan + roll + flicker - 0.25 * corner * corner;
        return mix(grey(value) + triad + Rgb{-0.01, 0.01, 0.015}, grey(0.06), bezel);
    });
}

// ---- X (multiply): two crossing bands of colour turning slowly, pulsing on the beat.

void drawX(Canvas& canvas, double t) {
    const double phase = t / timing::kXSeconds;
    const double beat = std::exp(-loopPhase(t - timing::kXFirstBeat, timing::kXBeatSeconds) * timing::kXBeatSeconds / 0.12);
    const double angle = 0.45 + 0.35 * orbit(phase, 1, 0.0);  // rocking, back where it began
    const double halfWidth = kWidth * (0.13 + 0.04 * beat);
    const Point centre{kWidth / 2.0, kHeight / 2.0};
    const Rgb magenta{1.0, 0.52, 0.82}, cyan{0.48, 0.87, 1.0};
    canvas.shade([&](double u, double v, int x, int y) {
        const Point p = rotate(Point{x + 0.5, y + 0.5} - centre, -angle);
        const double inA = smoothstep(halfWidth + 3, halfWidth - 3, std::abs(p.y));
        const double inB = smoothstep(halfWidth + 3, halfWidth - 3, std::abs(p.x));
        const double vignette = std::hypot(u - 0.5, (v - 0.5) * 0.75);
        Rgb c = mix(kWhite, magenta, inA) * mix(kWhite, cyan, inB);
        c = c * mix(kWhite, Rgb{0.72, 0.6, 0.8}, smoothstep(0.25, 0.6, vignette));
        return c * (1.0 - 0.06 * beat);
    });
}

// ---- Mo (difference): digital glitches that invert slices of the picture.

void drawGlitch(Canvas& canvas, double t) {
    const auto frame = static_cast<uint64_t>(std::lround(t * kFramesPerSecond));
    canvas.fill(kBlack);
    // A faint line crawling down keeps the calm moments alive.
    const int crawl = static_cast<int>(lap(t / timing::kGlitchSeconds, 2.0, 0.0) * kHeight);
    canvas.paint(Box{{kWidth / 2.0, crawl + 0.5}, kWidth / 2.0, 1.0}, grey(0.12));
    double level = 0;
    for (const auto& glitch : timing::kGlitches) {
        level = std::max(level, timing::eventLevel(glitch, t));
    }
    if (level <= 0) {
        return;
    }
    static const Rgb palette[] = {{1, 1, 1}, {0, 1, 1}, {1, 0, 1}, {1, 1, 0}, {0.5, 0.5, 0.5}, {0, 0.6, 1}};
    Random random(frame * 13 + 5);
    if (level > 0.85 && random.next() < 0.6) {
        canvas.fill(kWhite);  // a whole-frame inversion
    }
    const int slices = 2 + static_cast<int>(level * 7);
    for (int s = 0; s < slices; ++s) {
        const double y = random.range(0, kHeight);
        const double h = random.range(3, 60) * level;
        const double x0 = random.next() < 0.5 ? 0.0 : random.range(0, kWidth * 0.7);
        const double x1 = random.range(x0 + 40, kWidth);
        const Rgb colour = palette[static_cast<size_t>(random.next() * std::size(palette))];
        canvas.paint(Box{{(x0 + x1) / 2, y}, (x1 - x0) / 2, h / 2}, colour, 0.9);
    }
    // A patch of blocks as if the picture lost its data.
    const int bx = static_cast<int>(random.range(0, kWidth - 96)) / 8 * 8;
    const int by = static_cast<int>(random.range(0, kHeight - 96)) / 8 * 8;
    for (int j = 0; j < 12; ++j) {
        for (int i = 0; i < 12; ++i) {
            if (random.next() < 0.45 * level) {
                const Rgb colour = palette[static_cast<size_t>(random.next() * std::size(palette))];
                canvas.paint(Box{{bx + i * 8 + 4.0, by + j * 8 + 4.0}, 4, 4}, colour * random.range(0.4, 1.0));
            }
        }
    }
}

// ---- Lightning (screen): rain in the dark, then a strike that lights up everything.

void drawLightning(Canvas& canvas, double t) {
    const double phase = t / timing::kLightningSeconds;
    // Each strike flashes three times, fast, as real lightning does.
    double flash = 0;
    for (size_t s = 0; s < std::size(timing::kStrikes); ++s) {
        const auto& strike = timing::kStrikes[s];
        for (const double offset : {0.0, 0.09, 0.21}) {
            const double dt = t - strike.start - offset;
            if (dt >= 0 && dt < strike.duration) {
                flash = std::max(flash, strike.strength * std::exp(-dt / 0.07) * (offset == 0.0 ? 1.0 : 0.8));
            }
        }
    }
    canvas.shade([&](double, double v, int, int) { return Rgb{0.28, 0.33, 0.5} * (flash * (1.1 - 0.6 * v)); });
    static const auto drops = [] {
        Random random(20);
        std::vector<std::array<double, 3>> list;  // x, offset, length
        for (int i = 0; i < 70; ++i) {
            list.push_back({random.next(), random.next(), random.range(10, 22)});
        }
        return list;
    }();
    for (const auto& [x, offset, size] : drops) {
        const double y = lap(phase, 3.0, offset) * (kHeight + 40) - 20;
        const Point top{x * kWidth + (y - kHeight / 2.0) * 0.12, y};
        const Point tail = top - Point{0.12, 1.0} * size;
        canvas.paint(Capsule{tail, top, 0.6}, Rgb{0.55, 0.6, 0.7}, 0.35 + 0.5 * flash);
    }
    for (size_t s = 0; s < std::size(timing::kStrikes); ++s) {
        if (flash <= 0.05 || t < timing::kStrikes[s].start || t > timing::kStrikes[s].start + timing::kStrikes[s].duration) {
            continue;
        }
        Random random(200 + s);
        const Point from{random.range(0.25, 0.75) * kWidth, -10};
        const Point to{random.range(0.15, 0.85) * kWidth, random.range(0.55, 0.85) * kHeight};
        drawBolt(canvas, makeBolt(random, from, to, 2.0, 4), Rgb{0.55, 0.65, 1.0}, flash);
    }
}

// ---- Green (chroma key): confetti tumbling down and hearts floating up on the key green.

void drawConfetti(Canvas& canvas, double t) {
    const double phase = t / timing::kConfettiSeconds;
    // Colours far from the key green in chroma, so the key never eats them.
    static const Rgb colours[] = {{1.0, 0.3, 0.55}, {1.0, 0.2, 0.25}, {0.62, 0.3, 1.0},
                                  {0.3, 0.45, 1.0}, {1.0, 0.55, 0.05}, {0.95, 0.2, 0.85}};
    struct Piece {
        double x, offset, laps, spin, size;
        Rgb colour;
    };
    static const std::vector<Piece> pieces = [] {
        Random random(21);
        std::vector<Piece> list;
        for (int i = 0; i < 55; ++i) {
            list.push_back({random.next(), random.next(), random.next() < 0.6 ? 1.0 : 2.0, random.next(),
                            random.range(4.0, 7.0), colours[static_cast<size_t>(random.next() * std::size(colours))]});
        }
        return list;
    }();
    canvas.fill(kKeyGreen);
    for (const Piece& piece : pieces) {
        const double y = lap(phase, piece.laps, piece.offset) * (kHeight + 40) - 20;
        const double x = (piece.x + 0.04 * orbit(phase, 2, piece.spin)) * kWidth;
        // Tumbling: the piece narrows as it turns edge-on and darkens on its back.
        const double turn = kTau * (phase * 3 + piece.spin);
        const double face = std::cos(turn);
        const Box box{{x, y}, piece.size * std::max(std::abs(face), 0.15), piece.size * 1.6, turn * 0.5, 1.0};
        canvas.paint(box, piece.colour * (face > 0 ? 1.0 : 0.75));
    }
    static const double heartLanes[][3] = {{0.12, 0.0, 36}, {0.86, 0.35, 46}, {0.22, 0.55, 30}, {0.8, 0.8, 34}, {0.5, 0.2, 26}};
    for (const auto& [x, offset, size] : heartLanes) {
        const double y = (1.1 - lap(phase, 1.0, offset) * 1.25) * kHeight;
        const Point centre{(x + 0.03 * orbit(phase, 2, offset)) * kWidth, y};
        const double tilt = 0.25 * orbit(phase, 1, offset);
        canvas.paint(Heart{centre, size, tilt}, Rgb{0.9, 0.1, 0.3});
        canvas.paint(Heart{centre + Point{0, -size * 0.04}, size * 0.86, tilt}, Rgb{1.0, 0.25, 0.45});
        canvas.paint(Ellipse{centre + rotate(Point{-size * 0.28, -size * 0.22}, tilt), size * 0.12, size * 0.07, -0.7 + tilt},
                     Rgb{1.0, 0.6, 0.8});
    }
}

// ---- Writing.

struct OverlayMovie {
    const char* stem;
    double seconds;
    double thumbSeconds;  // a moment that shows what the overlay does
    int quality;          // x264 rate factor; busy pictures take a rougher one
    std::function<void(Canvas&, double)> draw;
};

void writeMovie(const OverlayMovie& movie, const std::filesystem::path& folder) {
    using zanvio::MediaEncoder;
    using zanvio::VideoTrackSettings;
    const std::string stem = movie.stem;
    MediaEncoder full(folder / (stem + ".mov"),
                      VideoTrackSettings{kWidth, kHeight, kFramesPerSecond, movie.quality, "slow", movie.seconds},
                      std::nullopt);
    MediaEncoder low(folder / (stem + "_lq.mov"),
                     VideoTrackSettings{kWidth / 2, kHeight / 2, kFramesPerSecond, movie.quality + 3, "slow", movie.seconds},
                     std::nullopt);
    Canvas canvas(kWidth, kHeight);
    const int frames = static_cast<int>(std::lround(movie.seconds * kFramesPerSecond));
    for (int i = 0; i < frames; ++i) {
        movie.draw(canvas, static_cast<double>(i) / kFramesPerSecond);
        full.writeVideoFrame(canvas.toRgba());
        low.writeVideoFrame(canvas.halved().toRgba());
    }
    full.finish();
    low.finish();
    movie.draw(canvas, movie.thumbSeconds);
    zanvio::writeJpeg(canvas.toRgba(), folder / (stem + "_thumb.jpg"), 3);
}

// Warm rays of light falling from the top left corner, with a soft flare.
void writeDramaticLight(const std::filesystem::path& path) {
    Canvas canvas(kWidth, kHeight);
    const Point source{-0.15 * kWidth, -0.08 * kHeight};
    canvas.shade([&](double, double, int x, int y) {
        const Point d = Point{x + 0.5, y + 0.5} - source;
        const double angle = std::atan2(d.y, d.x);
        const double rays = std::pow(periodicFbm(angle * 14.0, 0.5, 0.0, 3), 2.0) * 1.6;
        const double falloff = std::exp(-length(d) / (kHeight * 0.55));
        return Rgb{1.0, 0.78, 0.5} * (rays * falloff * 0.55) + Rgb{1.0, 0.7, 0.4} * (falloff * falloff * 0.18);
    });
    const Point towards = Point{kWidth * 0.75, kHeight * 0.65} - source;
    const double ghosts[][3] = {{0.55, 14, 0.10}, {0.7, 7, 0.14}, {0.95, 26, 0.07}};
    for (const auto& [along, radius, strength] : ghosts) {
        canvas.glow(Disc{source + towards * along, radius}, Rgb{0.6, 0.75, 1.0} * strength, radius * 0.4);
    }
    zanvio::writePng(canvas.toRgba(), path);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: make_overlay_movies OUTPUT_FOLDER [STEM...]\n");
        return 2;
    }
    zanvio::quietMediaLibraryMessages();
    const std::filesystem::path folder = argv[1];
    const std::vector<std::string> only(argv + 2, argv + argc);
    const std::vector<OverlayMovie> movies = {
        {"03_multiply", timing::kBurnSeconds, 1.0, 24, drawBurn},
        {"06_hardlight", timing::kShockedSeconds, 1.6, 26, drawShocked},
        {"13_screen", timing::kStaticSeconds, 0.5, 32, drawStatic},
        {"14_screen", timing::kRainbowSeconds, 1.2, 24, drawRainbow},
        {"15_chromakey", timing::kShatteredSeconds, 0.45, 24, drawShattered},
        {"16_screen", timing::kBubblesSeconds, 1.0, 24, drawBubbles},
        {"17_overlay", timing::kTvSeconds, 1.0, 24, drawTv},
        {"18_multiply", timing::kXSeconds, 0.0, 24, drawX},
        {"19_difference", timing::kGlitchSeconds, 1.35, 26, drawGlitch},
        {"20_screen", timing::kLightningSeconds, 0.32, 26, drawLightning},
        {"21_chromakey", timing::kConfettiSeconds, 1.0, 24, drawConfetti},
    };
    try {
        for (const OverlayMovie& movie : movies) {
            if (only.empty() || std::find(only.begin(), only.end(), movie.stem) != only.end()) {
                writeMovie(movie, folder);
            }
        }
        if (only.empty() || std::find(only.begin(), only.end(), "07_screen") != only.end()) {
            writeDramaticLight(folder / "07_screen.png");
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "make_overlay_movies: %s\n", error.what());
        return 1;
    }
    return 0;
}
