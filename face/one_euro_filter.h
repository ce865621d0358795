#pragma once

namespace zanvio {

struct OneEuroSettings {
    double minimumCutoff = 1.0;  // Hz, for a still signal
    double speedWeight = 0.0;    // Hz added per unit of speed (units per second)
    double speedCutoff = 1.0;    // Hz, for the speed estimate itself
};

// A low-pass filter whose cutoff rises with the speed of the signal: still values are smoothed
// hard (no jitter), fast moves pass almost at once (little lag). Being first order it never
// overshoots a step. Samples carry their own times, so it runs on any clock.
class OneEuroFilter {
public:
    explicit OneEuroFilter(const OneEuroSettings& settings = {}) : settings_(settings) {}

    // Starts over at value, at rest, as of seconds.
    void reset(double value, double seconds);
    // The filtered value after a sample taken at seconds. The first sample passes unchanged; one
    // not later than the last is ignored.
    double filter(double value, double seconds);

private:
    OneEuroSettings settings_;
    bool started_ = false;
    double value_ = 0.0;
    double speed_ = 0.0;
    double seconds_ = 0.0;
};

}  // namespace zanvio
