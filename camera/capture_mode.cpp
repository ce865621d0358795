#include "camera/capture_mode.h"

#include <algorithm>
#include <tuple>

namespace zanvio {
namespace {

constexpr int kLargestWidth = 1280;
constexpr int kLargestHeight = 720;
// 29.97 frames a second counts as thirty.
constexpr double kFluent = 29.5;
constexpr double kWatchable = 15.0;

// Larger is better, compared from left to right.
auto preference(const CaptureMode& mode) {
    const bool fits = mode.width <= kLargestWidth && mode.height <= kLargestHeight;
    const double rate = mode.framesPerSecond();
    const int pace = rate >= kFluent ? 2 : rate >= kWatchable ? 1 : 0;
    const long area = static_cast<long>(mode.width) * mode.height;
    // Raw pictures cost no decoding. Past fluent, more frames are only more work.
    return std::make_tuple(fits, pace, fits ? area : -area, mode.encoding != CaptureEncoding::jpeg,
                           pace == 2 ? -rate : rate);
}

}  // namespace

double CaptureMode::framesPerSecond() const {
    return intervalNumerator > 0 ? static_cast<double>(intervalDenominator) / intervalNumerator : 0.0;
}

std::optional<CaptureMode> chooseCaptureMode(std::span<const CaptureMode> offered) {
    if (offered.empty()) {
        return std::nullopt;
    }
    // The first of equals wins: the camera lists its own favourite first.
    return *std::max_element(offered.begin(), offered.end(), [](const CaptureMode& a, const CaptureMode& b) {
        return preference(a) < preference(b);
    });
}

}  // namespace zanvio
