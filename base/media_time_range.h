#pragma once

// Exact arithmetic on media times of different time scales, and time ranges.

#include <compare>
#include <cstdint>
#include <numeric>

#include "base/media_time.h"

namespace zanvio {

namespace media_time_detail {

// Products of a tick count and a time scale overflow 64 bits for long times at fine scales.
__extension__ typedef __int128 Wide;

// A common time scale for two: the least common multiple when it fits, else the finer one.
inline int32_t commonScale(int32_t a, int32_t b) {
    if (a == b) {
        return a;
    }
    const int64_t multiple = std::lcm(static_cast<int64_t>(a), static_cast<int64_t>(b));
    return multiple <= INT32_MAX ? static_cast<int32_t>(multiple) : (a > b ? a : b);
}

}  // namespace media_time_detail

// The same time counted in another scale, rounded to the nearest tick (halves away from zero).
inline MediaTime convertScale(MediaTime time, int32_t timescale) {
    if (time.timescale == timescale || time.timescale <= 0) {
        return {time.value, timescale};
    }
    const media_time_detail::Wide scaled = static_cast<media_time_detail::Wide>(time.value) * timescale;
    const media_time_detail::Wide half = time.timescale / 2;
    const media_time_detail::Wide rounded = scaled >= 0 ? (scaled + half) / time.timescale : (scaled - half) / time.timescale;
    return {static_cast<int64_t>(rounded), timescale};
}

// Orders two times by the instant they name, whatever their scales.
inline std::strong_ordering compareTimes(MediaTime a, MediaTime b) {
    const media_time_detail::Wide left = static_cast<media_time_detail::Wide>(a.value) * b.timescale;
    const media_time_detail::Wide right = static_cast<media_time_detail::Wide>(b.value) * a.timescale;
    return left <=> right;
}

// A zero keeps the other time's scale, so counting from zero never changes the scale of a time.
inline MediaTime addTimes(MediaTime a, MediaTime b) {
    if (a.value == 0) {
        return b;
    }
    if (b.value == 0) {
        return a;
    }
    const int32_t scale = media_time_detail::commonScale(a.timescale, b.timescale);
    return {convertScale(a, scale).value + convertScale(b, scale).value, scale};
}

inline MediaTime subtractTimes(MediaTime a, MediaTime b) {
    if (b.value == 0) {
        return a;
    }
    const int32_t scale = media_time_detail::commonScale(a.timescale, b.timescale);
    return {convertScale(a, scale).value - convertScale(b, scale).value, scale};
}

inline MediaTime maxTime(MediaTime a, MediaTime b) { return compareTimes(b, a) > 0 ? b : a; }
inline MediaTime minTime(MediaTime a, MediaTime b) { return compareTimes(b, a) < 0 ? b : a; }

// A stretch of time: from start, for duration.
struct MediaTimeRange {
    MediaTime start{0, 600};
    MediaTime duration{0, 600};

    MediaTime end() const { return addTimes(start, duration); }
    bool isEmpty() const { return duration.value == 0; }
    // Whether the instant lies in [start, end).
    bool contains(MediaTime time) const {
        return compareTimes(time, start) >= 0 && compareTimes(time, end()) < 0;
    }
    bool operator==(const MediaTimeRange&) const = default;
};

}  // namespace zanvio
