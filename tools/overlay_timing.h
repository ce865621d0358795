#pragma once

// Loop lengths and event times shared by the overlay movies and their sounds, so that a flash
// on screen and its crack in the speaker happen together, loop after loop.

namespace zanvio::tools::overlay {

// Seconds per loop, by overlay.
constexpr double kBurnSeconds = 3.0;
constexpr double kShockedSeconds = 3.0;
constexpr double kStaticSeconds = 2.0;
constexpr double kRainbowSeconds = 4.0;
constexpr double kShatteredSeconds = 3.0;
constexpr double kBubblesSeconds = 4.0;
constexpr double kTvSeconds = 3.0;
constexpr double kXSeconds = 4.0;
constexpr double kGlitchSeconds = 3.0;
constexpr double kLightningSeconds = 4.0;
constexpr double kConfettiSeconds = 3.0;

// The beat of the X overlay: 120 per minute, the first a little after the loop starts so that
// the loop's two ends meet between beats.
constexpr double kXBeatSeconds = 0.5;
constexpr double kXFirstBeat = 0.25;

// A timed happening within a loop: when it starts, how long it lasts, how strong it is.
struct Event {
    double start;
    double duration;
    double strength;
};

// Electric discharges of the shocked overlay.
constexpr Event kZaps[] = {{0.20, 0.22, 1.0}, {0.95, 0.12, 0.6}, {1.55, 0.30, 1.0}, {2.35, 0.14, 0.7}};

// Lightning strikes; each flashes a few times within its duration.
constexpr Event kStrikes[] = {{0.30, 0.45, 1.0}, {2.35, 0.35, 0.7}};

// Bursts of the glitch overlay.
constexpr Event kGlitches[] = {{0.15, 0.20, 0.8}, {0.80, 0.10, 0.5}, {1.30, 0.35, 1.0}, {2.10, 0.12, 0.6},
                               {2.50, 0.18, 0.8}};

// Glints running along the cracks of the shattered glass.
constexpr Event kGlints[] = {{0.25, 0.5, 1.0}, {1.40, 0.5, 0.7}, {2.20, 0.5, 0.9}};

// How much of an event is going on at time t: 0 outside, 1 at its start, fading to 0 at its end.
inline double eventLevel(const Event& event, double t) {
    const double x = (t - event.start) / event.duration;
    return x < 0 || x >= 1 ? 0.0 : event.strength * (1.0 - x);
}

}  // namespace zanvio::tools::overlay
