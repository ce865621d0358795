#pragma once

// Sound building blocks for the asset generators: a stereo loop that sounds can wrap around,
// simple filters and noise. Everything is deterministic, so regenerating gives the same files.

#include <algorithm>
#include <cmath>
#include <vector>

#include "tools/procedural.h"

namespace zanvio::tools {

constexpr int kSampleRate = 44100;

struct Stereo {
    double left = 0, right = 0;
};

// Places a mono value in the stereo field; pan -1 is left, 1 right, at constant power.
inline Stereo pan(double value, double position) {
    const double angle = (position + 1.0) * std::numbers::pi / 4.0;
    return {value * std::cos(angle), value * std::sin(angle)};
}

// A loop of sound. Anything added past the end continues from the start, so a thunder tail or a
// ringing bell that crosses the loop point is heard there on every pass.
class SoundLoop {
public:
    explicit SoundLoop(double seconds) : frames_(static_cast<size_t>(std::lround(seconds * kSampleRate))), samples_(frames_) {}

    size_t frames() const { return frames_; }
    static size_t at(double seconds) { return static_cast<size_t>(std::lround(seconds * kSampleRate)); }

    void add(size_t frame, Stereo value) {
        Stereo& s = samples_[frame % frames_];
        s.left += value.left;
        s.right += value.right;
    }

    // Adds a sound of `length` frames starting at `start`, one frame per call of generate(i).
    template <class Generator>
    void addEvent(size_t start, size_t length, Generator&& generate) {
        for (size_t i = 0; i < length; ++i) {
            add(start + i, generate(i));
        }
    }

    // Adds a sound that never stops (rain, hum, a fire's roar). Half a second more than the loop
    // is rendered and its end is crossfaded into its beginning, so filters run in and no seam
    // is heard.
    template <class Generator>
    void addContinuous(Generator&& generate) {
        const size_t fade = std::min(frames_ / 2, static_cast<size_t>(kSampleRate / 2));
        std::vector<Stereo> rendered(frames_ + fade);
        for (auto& value : rendered) {
            value = generate();
        }
        for (size_t i = 0; i < frames_; ++i) {
            Stereo value = rendered[i];
            if (i < fade) {
                // Equal power: the two ends are unrelated noise, not copies.
                const double x = (static_cast<double>(i) + 0.5) / static_cast<double>(fade);
                const double in = std::sin(x * std::numbers::pi / 2), out = std::cos(x * std::numbers::pi / 2);
                value = {value.left * in + rendered[frames_ + i].left * out, value.right * in + rendered[frames_ + i].right * out};
            }
            add(i, value);
        }
    }

    // How loud the loop sounds, as a level in dB of full scale: the mean power of 400 ms blocks
    // (every 100 ms, both channels), leaving out silence and blocks far below the rest, so a few
    // loud events over quiet gaps count as loud as they are heard.
    double loudness() const {
        const size_t block = at(0.4);
        const size_t hop = at(0.1);
        std::vector<double> powers;
        for (size_t start = 0; start < frames_; start += hop) {
            double sum = 0;
            for (size_t i = 0; i < block; ++i) {
                const Stereo& s = samples_[(start + i) % frames_];
                sum += (s.left * s.left + s.right * s.right) / 2;
            }
            powers.push_back(sum / static_cast<double>(block));
        }
        const auto gatedMean = [&powers](double floor) {
            double sum = 0;
            int count = 0;
            for (double power : powers) {
                if (power > floor) {
                    sum += power;
                    ++count;
                }
            }
            return count ? sum / count : floor;
        };
        const double audible = gatedMean(std::pow(10.0, -70.0 / 10));
        return 10 * std::log10(gatedMean(audible / 10));
    }

    // Scales the loop to a loudness, then further down if a sample would pass the peak.
    void master(double loudnessDb, double peak) {
        double gain = std::pow(10.0, (loudnessDb - loudness()) / 20);
        double loudest = 1e-9;
        for (const Stereo& s : samples_) {
            loudest = std::max({loudest, std::abs(s.left), std::abs(s.right)});
        }
        gain = std::min(gain, peak / loudest);
        for (Stereo& s : samples_) {
            s.left *= gain;
            s.right *= gain;
        }
    }

    std::vector<float> interleaved() const {
        std::vector<float> out;
        out.reserve(frames_ * 2);
        for (const Stereo& s : samples_) {
            out.push_back(static_cast<float>(s.left));
            out.push_back(static_cast<float>(s.right));
        }
        return out;
    }

private:
    size_t frames_;
    std::vector<Stereo> samples_;
};

// White noise in -1..1.
class Noise {
public:
    explicit Noise(uint64_t seed) : random_(seed) {}
    double operator()() { return random_.next() * 2.0 - 1.0; }

private:
    Random random_;
};

// Second-order filter (the well-known cookbook biquad).
class Biquad {
public:
    enum class Kind { LowPass, HighPass, BandPass };

    Biquad(Kind kind, double frequency, double q = 0.707) {
        const double w = kTau * frequency / kSampleRate;
        const double alpha = std::sin(w) / (2.0 * q), c = std::cos(w);
        double b0, b1, b2;
        switch (kind) {
        case Kind::LowPass: b0 = (1 - c) / 2, b1 = 1 - c, b2 = (1 - c) / 2; break;
        case Kind::HighPass: b0 = (1 + c) / 2, b1 = -(1 + c), b2 = (1 + c) / 2; break;
        default: b0 = alpha, b1 = 0, b2 = -alpha; break;
        }
        const double a0 = 1 + alpha;
        b0_ = b0 / a0, b1_ = b1 / a0, b2_ = b2 / a0, a1_ = -2 * c / a0, a2_ = (1 - alpha) / a0;
    }

    double operator()(double x) {
        const double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
        x2_ = x1_, x1_ = x, y2_ = y1_, y1_ = y;
        return y;
    }

private:
    double b0_, b1_, b2_, a1_, a2_;
    double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// Deep rumbling noise: white noise integrated with a slow leak.
class BrownNoise {
public:
    explicit BrownNoise(uint64_t seed) : white_(seed) {}
    double operator()() {
        value_ = value_ * 0.997 + white_() * 0.06;
        return value_;
    }

private:
    Noise white_;
    double value_ = 0;
};

inline double decay(double seconds, double timeConstant) { return std::exp(-seconds / timeConstant); }

}  // namespace zanvio::tools
