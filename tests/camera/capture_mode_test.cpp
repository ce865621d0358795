#include <gtest/gtest.h>

#include <vector>

#include "camera/capture_mode.h"

namespace zanvio {
namespace {

constexpr auto kJpeg = CaptureEncoding::jpeg;
constexpr auto kYuyv = CaptureEncoding::yuyv;
constexpr auto kNv12 = CaptureEncoding::nv12;

CaptureMode mode(CaptureEncoding encoding, int width, int height, int framesPerSecond) {
    return {encoding, width, height, 1, framesPerSecond};
}

struct DeviceCase {
    const char* device;
    std::vector<CaptureMode> offered;
    CaptureMode chosen;
};

TEST(CaptureModeChoice, PicksWhatStreamsBestFromWhatTheDeviceLists) {
    const CaptureMode ntsc{kYuyv, 1280, 720, 1001, 30000};
    const DeviceCase cases[] = {
        // The common USB webcam: raw 720p is slow, JPEG 720p is fluent.
        {"webcam, raw 720p at 10",
         {mode(kYuyv, 640, 480, 30), mode(kYuyv, 1280, 720, 10), mode(kJpeg, 640, 480, 30), mode(kJpeg, 1280, 720, 30),
          mode(kJpeg, 1920, 1080, 30)},
         mode(kJpeg, 1280, 720, 30)},
        {"webcam, raw 720p below 15 and nothing fluent", {mode(kYuyv, 1280, 720, 7), mode(kJpeg, 1280, 720, 15)},
         mode(kJpeg, 1280, 720, 15)},
        // The same picture raw and as JPEG: raw, which costs no decoding.
        {"raw and JPEG alike", {mode(kJpeg, 1280, 720, 30), mode(kYuyv, 1280, 720, 30)}, mode(kYuyv, 1280, 720, 30)},
        // Above 720p nothing is taken while a smaller size streams.
        {"1080p and 720p", {mode(kNv12, 1920, 1080, 30), mode(kNv12, 1280, 720, 30)}, mode(kNv12, 1280, 720, 30)},
        {"only larger sizes", {mode(kYuyv, 3840, 2160, 30), mode(kYuyv, 1920, 1080, 30)}, mode(kYuyv, 1920, 1080, 30)},
        // Fluent beats large; past fluent the lower rate is less work.
        {"small and fluent over large and slow", {mode(kYuyv, 1280, 720, 5), mode(kYuyv, 320, 240, 30)},
         mode(kYuyv, 320, 240, 30)},
        {"60 and 30", {mode(kYuyv, 1280, 720, 60), mode(kYuyv, 1280, 720, 30)}, mode(kYuyv, 1280, 720, 30)},
        {"29.97 counts as thirty", {mode(kYuyv, 1280, 720, 15), ntsc}, ntsc},
        // Nothing at 15 or more: the largest.
        {"only slow modes", {mode(kYuyv, 640, 480, 5), mode(kYuyv, 320, 240, 10)}, mode(kYuyv, 640, 480, 5)},
        {"one mode", {mode(kJpeg, 800, 600, 20)}, mode(kJpeg, 800, 600, 20)},
        // Equals: the device's own first choice.
        {"ties keep the device's order", {mode(kNv12, 1280, 720, 30), mode(kYuyv, 1280, 720, 30)},
         mode(kNv12, 1280, 720, 30)},
    };
    for (const auto& each : cases) {
        const auto chosen = chooseCaptureMode(each.offered);
        ASSERT_TRUE(chosen) << each.device;
        EXPECT_EQ(*chosen, each.chosen) << each.device << ": chose " << chosen->width << "x" << chosen->height << " at "
                                        << chosen->framesPerSecond();
    }
}

TEST(CaptureModeChoice, NothingListedNothingChosen) {
    EXPECT_FALSE(chooseCaptureMode({}));
}

}  // namespace
}  // namespace zanvio
