#pragma once

// Small numeric helpers shared by the asset generators: colours, reproducible randomness and
// noise that repeats in time, so that generated movies and sounds loop without a seam.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace zanvio::tools {

constexpr double kTau = 2.0 * std::numbers::pi;

inline double clamp01(double v) { return std::clamp(v, 0.0, 1.0); }
inline double mix(double a, double b, double t) { return a + (b - a) * t; }
inline double smoothstep(double edge0, double edge1, double v) {
    const double t = clamp01((v - edge0) / (edge1 - edge0));
    return t * t * (3.0 - 2.0 * t);
}
// Position of t within a loop of the given length, 0..1.
inline double loopPhase(double t, double length) {
    const double p = std::fmod(t / length, 1.0);
    return p < 0 ? p + 1.0 : p;
}

struct Rgb {
    double r = 0, g = 0, b = 0;

    Rgb operator+(const Rgb& o) const { return {r + o.r, g + o.g, b + o.b}; }
    Rgb operator-(const Rgb& o) const { return {r - o.r, g - o.g, b - o.b}; }
    Rgb operator*(const Rgb& o) const { return {r * o.r, g * o.g, b * o.b}; }
    Rgb operator*(double s) const { return {r * s, g * s, b * s}; }
    Rgb& operator+=(const Rgb& o) { return *this = *this + o; }
};

inline Rgb grey(double v) { return {v, v, v}; }
inline Rgb mix(const Rgb& a, const Rgb& b, double t) { return a + (b - a) * t; }
inline Rgb clamp01(const Rgb& c) { return {clamp01(c.r), clamp01(c.g), clamp01(c.b)}; }
inline Rgb screen(const Rgb& a, const Rgb& b) { return Rgb{1, 1, 1} - (Rgb{1, 1, 1} - a) * (Rgb{1, 1, 1} - b); }
inline double luma(const Rgb& c) { return 0.2126 * c.r + 0.7152 * c.g + 0.0722 * c.b; }
inline Rgb saturate(const Rgb& c, double amount) { return mix(grey(luma(c)), c, amount); }

// Hue in turns (0..1), saturation and value 0..1.
inline Rgb hsv(double hue, double saturation, double value) {
    const double h = loopPhase(hue, 1.0) * 6.0;
    const auto channel = [&](double offset) {
        const double k = std::fmod(offset + h, 6.0);
        return value - value * saturation * std::clamp(std::min(k, 4.0 - k), 0.0, 1.0);
    };
    return {channel(5.0), channel(3.0), channel(1.0)};
}

// A colour ramp through evenly spaced stops.
template <size_t N>
Rgb ramp(const Rgb (&stops)[N], double t) {
    const double x = clamp01(t) * (N - 1);
    const size_t i = std::min(static_cast<size_t>(x), N - 2);
    return mix(stops[i], stops[i + 1], smoothstep(0.0, 1.0, x - static_cast<double>(i)));
}

// Integer hash to 0..1; the same inputs give the same value on every machine.
inline double hash01(uint32_t a, uint32_t b = 0, uint32_t c = 0) {
    uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u) * 0x85EBCA77u ^ (c + 0x165667B1u) * 0xC2B2AE3Du;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    return (h & 0xFFFFFF) / static_cast<double>(0x1000000);
}

// Deterministic generator for placing things (bubbles, confetti, cracks).
class Random {
public:
    explicit Random(uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 1) {}
    double next() {
        state_ ^= state_ >> 12;
        state_ ^= state_ << 25;
        state_ ^= state_ >> 27;
        return static_cast<double>((state_ * 0x2545F4914F6CDD1Dull) >> 11) / 9007199254740992.0;
    }
    double range(double low, double high) { return low + (high - low) * next(); }
    // Roughly normal, mean 0 and deviation 1.
    double gaussian() { return (next() + next() + next() + next() - 2.0) * 1.7320508; }

private:
    uint64_t state_;
};

// Value noise in three dimensions whose lattice wraps with the given periods (0: no wrap).
// Sampling z = phase * periodZ makes a pattern that returns to itself when the phase does.
inline double periodicNoise(double x, double y, double z, int periodX = 0, int periodY = 0, int periodZ = 0) {
    const auto cell = [](double v, int period, int offset) {
        auto i = static_cast<int64_t>(std::floor(v)) + offset;
        if (period > 0) {
            i = ((i % period) + period) % period;
        }
        return static_cast<uint32_t>(i);
    };
    const auto fade = [](double t) { return t * t * t * (t * (t * 6 - 15) + 10); };
    const double fx = fade(x - std::floor(x)), fy = fade(y - std::floor(y)), fz = fade(z - std::floor(z));
    double corners[2][2][2];
    for (int k = 0; k < 2; ++k) {
        for (int j = 0; j < 2; ++j) {
            for (int i = 0; i < 2; ++i) {
                corners[k][j][i] = hash01(cell(x, periodX, i), cell(y, periodY, j), cell(z, periodZ, k));
            }
        }
    }
    const auto lerpRow = [&](int k, int j) { return mix(corners[k][j][0], corners[k][j][1], fx); };
    return mix(mix(lerpRow(0, 0), lerpRow(0, 1), fy), mix(lerpRow(1, 0), lerpRow(1, 1), fy), fz);
}

// Several octaves of periodic noise, 0..1; each octave doubles the frequency and the periods.
inline double periodicFbm(double x, double y, double z, int octaves, int periodX = 0, int periodY = 0,
                          int periodZ = 0) {
    double sum = 0, weight = 0.5, total = 0;
    for (int o = 0; o < octaves; ++o) {
        sum += weight * periodicNoise(x, y, z, periodX, periodY, periodZ);
        total += weight;
        x *= 2, y *= 2, z *= 2;
        periodX *= 2, periodY *= 2, periodZ *= 2;
        weight *= 0.5;
    }
    return sum / total;
}

}  // namespace zanvio::tools
