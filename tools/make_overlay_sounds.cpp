// Synthesises the sounds that play with the overlay movies, each a loop as long as its movie and
// timed to the same events: the fire crackles, the discharges zap, the glass tinkles when it
// glints, the bubbles bloop, the old television hums, the X pumps a beat, the glitches stutter,
// the lightning thunders and the confetti rings with little bells.
//
// usage: make_overlay_sounds OUTPUT_FOLDER
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

#include "media/media_error.h"

#include "media/media_encoder.h"
#include "tools/overlay_timing.h"
#include "tools/synth.h"

namespace {

using namespace zanvio::tools;
namespace timing = zanvio::tools::overlay;

// A sine at a frequency, t in seconds.
double tone(double frequency, double t) { return std::sin(kTau * frequency * t); }

// ---- Burn: the roar of the flames, crackling wood and the odd pop.

SoundLoop burn() {
    SoundLoop loop(timing::kBurnSeconds);
    BrownNoise roarSource(1);
    Biquad roarFilter(Biquad::Kind::LowPass, 380);
    Noise hissSource(2);
    Biquad hissFilter(Biquad::Kind::BandPass, 4200, 0.8);
    Random flutter(3);
    double swell = 1.0;
    loop.addContinuous([&] {
        swell += (flutter.range(0.6, 1.4) - swell) * 0.0004;  // the fire breathes
        const double roar = roarFilter(roarSource()) * 0.45 * swell;
        const double hiss = hissFilter(hissSource()) * 0.05;
        return Stereo{roar + hiss, roar * 0.9 + hiss};
    });
    Random random(4);
    Noise crackleSource(5);
    for (int i = 0; i < 90; ++i) {
        const bool pop = i % 12 == 0;
        const double level = pop ? random.range(0.7, 1.0) : random.range(0.15, 0.7);
        const double time = pop ? 0.004 : random.range(0.0006, 0.0025);
        Biquad shape(pop ? Biquad::Kind::BandPass : Biquad::Kind::HighPass, pop ? 900 : random.range(1500, 4000), 1.2);
        const double position = random.range(-0.8, 0.8);
        loop.addEvent(SoundLoop::at(random.range(0, timing::kBurnSeconds)), SoundLoop::at(time * 8), [&](size_t n) {
            return pan(shape(crackleSource()) * level * decay(static_cast<double>(n) / kSampleRate, time), position);
        });
    }
    return loop;
}

// ---- Shocked: a mains buzz that bursts into crackling discharges.

SoundLoop shocked() {
    SoundLoop loop(timing::kShockedSeconds);
    Biquad buzzFilter(Biquad::Kind::LowPass, 1800);
    size_t frame = 0;
    loop.addContinuous([&] {
        const double t = static_cast<double>(frame++) / kSampleRate;
        // 100 Hz sawtooth, whole cycles per loop so the hum itself never jumps.
        const double saw = 2.0 * loopPhase(t * 100.0, 1.0) - 1.0;
        const double buzz = buzzFilter(saw) * 0.06;
        return Stereo{buzz, buzz};
    });
    Noise sparkSource(6);
    Random gate(7);
    for (const auto& zap : timing::kZaps) {
        Biquad sparkFilter(Biquad::Kind::BandPass, 3200, 0.7);
        Biquad arcFilter(Biquad::Kind::LowPass, 2500);
        bool open = true;
        const double length = zap.duration + 0.12;
        loop.addEvent(SoundLoop::at(zap.start), SoundLoop::at(length), [&](size_t n) {
            const double t = static_cast<double>(n) / kSampleRate;
            if (n % 64 == 0) {
                open = gate.next() < 0.7;  // the arc sputters on and off
            }
            const double envelope = zap.strength * std::min(1.0, t / 0.004) * decay(t, zap.duration * 0.6);
            const double arc = arcFilter(2.0 * loopPhase(t * (70.0 + 30.0 * gate.next()), 1.0) - 1.0);
            const double spark = sparkFilter(sparkSource()) * (open ? 1.0 : 0.15);
            return pan((spark * 1.4 + arc * 0.5) * envelope, 0.4 * std::sin(t * 40.0));
        });
    }
    return loop;
}

// ---- Shattered: glass tinkling whenever a glint runs along the cracks.

void addTinkle(SoundLoop& loop, Random& random, double start, double level) {
    double partials[5];
    const double base = random.range(2400, 3400);
    const double ratios[5] = {1.0, 1.47, 2.09, 2.56, 3.11};  // inharmonic, like a shard of glass
    for (int p = 0; p < 5; ++p) {
        partials[p] = base * ratios[p] * random.range(0.98, 1.02);
    }
    const double position = random.range(-0.6, 0.6);
    loop.addEvent(SoundLoop::at(start), SoundLoop::at(1.2), [&](size_t n) {
        const double t = static_cast<double>(n) / kSampleRate;
        double value = 0;
        for (int p = 0; p < 5; ++p) {
            value += tone(partials[p], t) * decay(t, 0.35 / (1 + p * 0.6)) / (1 + p);
        }
        return pan(value * level * std::min(1.0, t / 0.001), position);
    });
}

SoundLoop shattered() {
    SoundLoop loop(timing::kShatteredSeconds);
    Random random(8);
    for (const auto& glint : timing::kGlints) {
        addTinkle(loop, random, glint.start + 0.05, glint.strength);
        addTinkle(loop, random, glint.start + random.range(0.08, 0.2), glint.strength * 0.5);
    }
    for (int i = 0; i < 5; ++i) {
        addTinkle(loop, random, random.range(0, timing::kShatteredSeconds), 0.15);
    }
    // Quiet creaks of the strained glass.
    Noise creakSource(9);
    for (int i = 0; i < 4; ++i) {
        Biquad shape(Biquad::Kind::BandPass, random.range(500, 900), 4.0);
        const double rate = random.range(40, 70);
        loop.addEvent(SoundLoop::at(random.range(0, timing::kShatteredSeconds)), SoundLoop::at(0.25), [&](size_t n) {
            const double t = static_cast<double>(n) / kSampleRate;
            const double ticks = loopPhase(t * rate, 1.0) < 0.15 ? 1.0 : 0.2;
            return pan(shape(creakSource()) * ticks * 0.5 * std::sin(std::numbers::pi * t / 0.25), -0.3);
        });
    }
    return loop;
}

// ---- Bubbles: bloops rising in pitch, over a soft underwater murmur.

SoundLoop bubbles() {
    SoundLoop loop(timing::kBubblesSeconds);
    BrownNoise murmurSource(10);
    Biquad murmurFilter(Biquad::Kind::LowPass, 220);
    loop.addContinuous([&] {
        const double murmur = murmurFilter(murmurSource()) * 0.25;
        return Stereo{murmur, murmur};
    });
    Random random(11);
    for (int i = 0; i < 34; ++i) {
        // Small bubbles sing higher and shorter, as a resonating air pocket does.
        const double size = random.next();
        const double pitch = 1400 - 1000 * size;
        const double length = 0.03 + 0.07 * size;
        const double level = random.range(0.25, 0.6);
        const double position = random.range(-0.9, 0.9);
        double angle = 0;
        loop.addEvent(SoundLoop::at(random.range(0, timing::kBubblesSeconds)), SoundLoop::at(length * 6), [&](size_t n) {
            const double t = static_cast<double>(n) / kSampleRate;
            angle += kTau * pitch * (1.0 + 2.5 * t / length) / kSampleRate;
            return pan(std::sin(angle) * level * std::min(1.0, t / 0.002) * decay(t, length), position);
        });
    }
    return loop;
}

// ---- TV: the hum of an old set and its faint hiss.

SoundLoop tv() {
    SoundLoop loop(timing::kTvSeconds);
    Noise hissSource(12);
    Biquad hissHigh(Biquad::Kind::HighPass, 2500);
    Biquad hissLow(Biquad::Kind::LowPass, 9000);
    size_t frame = 0;
    loop.addContinuous([&] {
        const double t = static_cast<double>(frame++) / kSampleRate;
        // Mains hum with its harmonics; every one completes whole cycles in the loop.
        const double hum = 0.5 * tone(60, t) + 0.3 * tone(120, t) + 0.15 * tone(180, t) + 0.08 * tone(300, t);
        const double hiss = hissLow(hissHigh(hissSource())) * 0.18;
        return Stereo{hum * 0.35 + hiss, hum * 0.35 + hiss};
    });
    return loop;
}

// ---- X: a four-on-the-floor pulse with a bass line and ticking hats.

SoundLoop xBeat() {
    SoundLoop loop(timing::kXSeconds);
    const int beats = static_cast<int>(std::lround(timing::kXSeconds / timing::kXBeatSeconds));
    const double bassNotes[] = {55.0, 55.0, 65.41, 49.0, 55.0, 55.0, 73.42, 65.41};  // A1 A1 C2 G1 A1 A1 D2 C2
    Noise hatSource(13);
    for (int b = 0; b < beats; ++b) {
        const double start = timing::kXFirstBeat + b * timing::kXBeatSeconds;
        double kickAngle = 0;
        loop.addEvent(SoundLoop::at(start), SoundLoop::at(0.35), [&](size_t n) {
            const double t = static_cast<double>(n) / kSampleRate;
            kickAngle += kTau * (45.0 + 110.0 * decay(t, 0.03)) / kSampleRate;
            const double kick = std::sin(kickAngle) * decay(t, 0.12);
            return Stereo{kick * 0.9, kick * 0.9};
        });
        Biquad bassFilter(Biquad::Kind::LowPass, 600, 1.5);
        const double note = bassNotes[b % std::size(bassNotes)];
        loop.addEvent(SoundLoop::at(start + 0.02), SoundLoop::at(0.4), [&](size_t n) {
            const double t = static_cast<double>(n) / kSampleRate;
            const double saw = 2.0 * loopPhase(note * 2 * t, 1.0) - 1.0;
            const double value = bassFilter(saw) * 0.3 * std::min(1.0, t / 0.01) * decay(t, 0.18);
            return Stereo{value, value};
        });
        Biquad hatFilter(Biquad::Kind::HighPass, 7500);
        loop.addEvent(SoundLoop::at(start + timing::kXBeatSeconds / 2), SoundLoop::at(0.08), [&](size_t n) {
            const double t = static_cast<double>(n) / kSampleRate;
            return pan(hatFilter(hatSource()) * 0.35 * decay(t, 0.02), 0.3);
        });
    }
    return loop;
}

// ---- Mo: digital stutters, bleeps and crushed noise on every glitch.

SoundLoop glitch() {
    SoundLoop loop(timing::kGlitchSeconds);
    Random random(14);
    Noise noise(15);
    for (const auto& event : timing::kGlitches) {
        // The burst is cut into short grains, each a bleep or a block of crushed noise.
        for (double at = 0; at < event.duration; at += 0.03) {
            const double level = timing::eventLevel(event, event.start + at) * random.range(0.5, 1.0);
            const bool bleep = random.next() < 0.55;
            const double pitch = 150.0 * std::pow(2.0, std::floor(random.range(0, 5)));
            const double position = random.range(-0.7, 0.7);
            double held = 0;
            loop.addEvent(SoundLoop::at(event.start + at), SoundLoop::at(0.028), [&](size_t n) {
                const double t = static_cast<double>(n) / kSampleRate;
                if (n % 12 == 0) {
                    held = std::round(noise() * 4.0) / 4.0;  // sample-and-hold at low resolution
                }
                const double value = bleep ? (loopPhase(t * pitch, 1.0) < 0.5 ? 0.5 : -0.5) : held * 0.6;
                return pan(value * level, position);
            });
        }
    }
    return loop;
}

// ---- Lightning: steady rain, and thunder cracking with each strike and rolling on.

SoundLoop lightning() {
    SoundLoop loop(timing::kLightningSeconds);
    Noise rainLeft(16), rainRight(17);
    Biquad rainFilterLeft(Biquad::Kind::LowPass, 6000), rainFilterRight(Biquad::Kind::LowPass, 6000);
    Biquad rainHighLeft(Biquad::Kind::HighPass, 400), rainHighRight(Biquad::Kind::HighPass, 400);
    loop.addContinuous([&] {
        return Stereo{rainHighLeft(rainFilterLeft(rainLeft())) * 0.07, rainHighRight(rainFilterRight(rainRight())) * 0.07};
    });
    BrownNoise rumbleSource(18);
    Noise crackSource(19);
    Random rolls(20);
    for (const auto& strike : timing::kStrikes) {
        Biquad crackFilter(Biquad::Kind::HighPass, 600);
        loop.addEvent(SoundLoop::at(strike.start), SoundLoop::at(0.3), [&](size_t n) {
            const double t = static_cast<double>(n) / kSampleRate;
            const double crack = crackFilter(crackSource()) * strike.strength * decay(t, 0.05);
            return pan(crack, -0.2);
        });
        Biquad rumbleFilter(Biquad::Kind::LowPass, 160, 0.9);
        double roll = 1.0;
        loop.addEvent(SoundLoop::at(strike.start + 0.03), SoundLoop::at(timing::kLightningSeconds * 0.9), [&](size_t n) {
            const double t = static_cast<double>(n) / kSampleRate;
            if (n % 2205 == 0) {
                roll = rolls.range(0.5, 1.3);  // the rumble rolls in waves
            }
            const double envelope = std::min(1.0, t / 0.08) * decay(t, 1.1) * strike.strength;
            const double value = rumbleFilter(rumbleSource()) * 3.0 * envelope * roll;
            return Stereo{value, value * 0.85};
        });
    }
    return loop;
}

// ---- Green: a little bell tune with a shaker, a party that never stops.

SoundLoop party() {
    SoundLoop loop(timing::kConfettiSeconds);
    const double step = timing::kConfettiSeconds / 16;  // sixteenth notes, four beats per loop
    const double melody[] = {1046.5, 1318.5, 1568.0, 2093.0, 1568.0, 1318.5, 1760.0, 1568.0};  // C6 E6 G6 C7 G6 E6 A6 G6
    for (size_t i = 0; i < std::size(melody); ++i) {
        const double frequency = melody[i];
        const double position = i % 2 ? 0.4 : -0.4;
        // A bell by frequency modulation: a bright strike mellowing as it rings.
        loop.addEvent(SoundLoop::at(static_cast<double>(i) * 2 * step), SoundLoop::at(1.2), [&](size_t n) {
            const double t = static_cast<double>(n) / kSampleRate;
            const double index = 1.2 * decay(t, 0.08);
            const double value = std::sin(kTau * frequency * t + index * std::sin(kTau * frequency * 1.4 * t));
            return pan(value * 0.25 * std::min(1.0, t / 0.002) * decay(t, 0.4), position);
        });
    }
    Noise shakerSource(21);
    for (int s = 0; s < 16; ++s) {
        Biquad shakerFilter(Biquad::Kind::HighPass, 6000);
        const double accent = s % 4 == 2 ? 1.0 : 0.5;
        loop.addEvent(SoundLoop::at(s * step), SoundLoop::at(0.09), [&](size_t n) {
            const double t = static_cast<double>(n) / kSampleRate;
            const double envelope = std::min(1.0, t / 0.012) * decay(t, 0.025);
            return pan(shakerFilter(shakerSource()) * 0.12 * accent * envelope, 0.1);
        });
    }
    return loop;
}

// A filter's sound plays under the user's voice in every finished movie, so each is mastered to
// one loudness, about 10 dB below a normal speaking voice (the demo face and the voice samples
// speak at about -21 dB of full scale by SoundLoop::loudness), and held at a peak that leaves
// room for the voice's own (about -3 dB) in the mix.
constexpr double kLoudness = -32.0;
constexpr double kPeak = 0.25;

void writeSound(SoundLoop loop, const std::filesystem::path& path) {
    loop.master(kLoudness, kPeak);
    zanvio::MediaEncoder encoder(path, std::nullopt, zanvio::AudioTrackSettings{kSampleRate, 2, 128000});
    encoder.writeAudio(loop.interleaved());
    encoder.finish();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_overlay_sounds OUTPUT_FOLDER\n");
        return 2;
    }
    zanvio::quietMediaLibraryMessages();
    const std::filesystem::path folder = argv[1];
    const std::vector<std::pair<const char*, SoundLoop (*)()>> sounds = {
        {"03_multiply.m4a", burn},     {"06_hardlight.m4a", shocked}, {"15_chromakey.m4a", shattered},
        {"16_screen.m4a", bubbles},    {"17_overlay.m4a", tv},        {"18_multiply.m4a", xBeat},
        {"19_difference.m4a", glitch}, {"20_screen.m4a", lightning},  {"21_chromakey.m4a", party},
    };
    try {
        for (const auto& [name, make] : sounds) {
            writeSound(make(), folder / name);
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "make_overlay_sounds: %s\n", error.what());
        return 1;
    }
    return 0;
}
