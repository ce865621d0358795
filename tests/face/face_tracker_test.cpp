#include "face/face_tracker.h"

#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>
#include <thread>

#include "tests/support/face_pictures.h"

namespace zanvio {
namespace {

// Waits until the tracker has dealt with every submitted frame, looked at or skipped.
FaceTrackerStatistics settledStatistics(const FaceTracker& tracker, int64_t submitted) {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    FaceTrackerStatistics statistics = tracker.statistics();
    while (statistics.detections + statistics.framesSkipped < submitted && std::chrono::steady_clock::now() < giveUp) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        statistics = tracker.statistics();
    }
    return statistics;
}

TEST(FaceTracker, LooksAtTheNewestFrameAndSkipsTheOnesItHadNoTimeFor) {
    const std::unique_ptr<FaceTracker> tracker = createFaceTracker(FaceTrackerOptions{.maximumDetectionsPerSecond = 0.0});
    const auto empty = std::make_shared<const RgbaImage>(test::landscapeBufferOf(RgbaImage(360, 640)));
    const auto portrait = std::make_shared<const RgbaImage>(test::landscapeBufferOf(test::astronautPortrait()));
    constexpr int kFrames = 40;
    for (int frame = 0; frame < kFrames; ++frame) {
        tracker->submit(frame + 1 < kFrames ? empty : portrait, 2, MediaTime{frame, 30});
    }
    const FaceTrackerStatistics statistics = settledStatistics(*tracker, kFrames);
    ASSERT_EQ(statistics.detections + statistics.framesSkipped, kFrames);
    // Handed over far faster than they can be looked at, most frames are never queued...
    EXPECT_GT(statistics.framesSkipped, kFrames / 2);
    // ...but the last one always is, and its face is what the tracker reports.
    EXPECT_EQ(statistics.facesFound, 1);
    const FaceFeatures shown = tracker->featuresAt(MediaTime{kFrames - 1, 30});
    EXPECT_NE(shown, kRestingFace);
    EXPECT_NEAR(shown.nose.x, test::astronautFeatures().nose.x, 0.01);
}

TEST(FaceTracker, LooksAtNoMoreFramesASecondThanAllowed) {
    const std::unique_ptr<FaceTracker> tracker = createFaceTracker(FaceTrackerOptions{.maximumDetectionsPerSecond = 12.0});
    const auto portrait = std::make_shared<const RgbaImage>(test::landscapeBufferOf(test::astronautPortrait()));
    // A second of frames at 30 a second, each given the time to be looked at: every third is.
    constexpr int kFrames = 30;
    for (int frame = 0; frame < kFrames; ++frame) {
        tracker->submit(portrait, 2, MediaTime{frame, 30});
        settledStatistics(*tracker, frame + 1);
    }
    const FaceTrackerStatistics statistics = tracker->statistics();
    EXPECT_EQ(statistics.detections, kFrames / 3);
    EXPECT_EQ(statistics.framesSkipped, kFrames - kFrames / 3);
    // A frame from before the last looked at is a camera whose clock started again.
    tracker->submit(portrait, 2, MediaTime{0, 30});
    EXPECT_EQ(settledStatistics(*tracker, kFrames + 1).detections, kFrames / 3 + 1);
}

TEST(FaceTracker, RefusesAMissingModel) {
    EXPECT_THROW(createFaceTracker(FaceTrackerOptions{.model = "/nonexistent/face.tflite"}), std::runtime_error);
}

}  // namespace
}  // namespace zanvio
