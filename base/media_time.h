#pragma once

#include <cstdint>

namespace zanvio {

// A media time as a count of ticks in a time scale (ticks per second).
struct MediaTime {
    int64_t value = 0;
    int32_t timescale = 600;

    static MediaTime fromSeconds(double seconds, int32_t timescale = 600) {
        return {static_cast<int64_t>(seconds * timescale + (seconds >= 0 ? 0.5 : -0.5)), timescale};
    }
    double seconds() const { return timescale > 0 ? static_cast<double>(value) / timescale : 0.0; }
    bool operator==(const MediaTime&) const = default;
};

}  // namespace zanvio
