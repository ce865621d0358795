#pragma once

#include <optional>
#include <span>

namespace zanvio {

// How a camera packs its pictures.
enum class CaptureEncoding { jpeg, yuyv, nv12, i420, rgb24, bgr24, rgbx, bgrx };

// One way a camera can stream: a packing, a size and a frame interval (numerator / denominator
// seconds a frame).
struct CaptureMode {
    CaptureEncoding encoding = CaptureEncoding::yuyv;
    int width = 0;
    int height = 0;
    int intervalNumerator = 1;
    int intervalDenominator = 30;

    double framesPerSecond() const;
    bool operator==(const CaptureMode&) const = default;
};

// The mode to stream in among those a camera lists: the largest picture up to 1280x720 that comes
// at 30 frames a second or more (then 15 or more, then whatever rate there is), raw before JPEG
// when both give the same, the lowest rate that is fluent; a camera with nothing that small gives
// its smallest. Nothing for an empty list.
std::optional<CaptureMode> chooseCaptureMode(std::span<const CaptureMode> offered);

}  // namespace zanvio
