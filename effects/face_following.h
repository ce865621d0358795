#pragma once

#include <atomic>
#include <memory>
#include <optional>

#include "base/media_time.h"
#include "distortions/distortion_filter.h"
#include "face/face_features.h"
#include "face/face_tracker.h"

namespace zanvio {

// Where a feature of the face is: an eye's centre for the eyes is their middle, the face's middle
// is halfway between the eyes' middle and the mouth.
Point featurePoint(const FaceFeatures& face, FollowedFeature feature);

// What carries a distortion drawn for the resting face onto a tracked face: its feature lands on
// the tracked feature, and distances scale with the face's size.
FacePlacement placementFor(FollowedFeature feature, const FaceFeatures& face);

// One tracker's answers for the graphs that draw the same camera frames: it is asked once per
// frame, and every graph drawing that frame is placed by the same answer. Processing queue only,
// except where said.
class FaceFollowing {
public:
    explicit FaceFollowing(std::shared_ptr<FaceTracker> tracker);

    FaceTracker& tracker() const { return *tracker_; }

    // Capture thread: hands a camera frame to the tracker, which keeps to its own pace, unless no
    // graph follows the face. Never waits.
    void offerCameraFrame(std::shared_ptr<const RgbaImage> frame, int rotationCode, MediaTime time);

    // Any thread: a graph that places its distortion by the answers starts and stops doing so.
    void addFollower() { ++followers_; }
    void removeFollower() { --followers_; }

    // The features for the frame stamped time.
    const FaceFeatures& featuresFor(MediaTime time);

    // For frames read from files, which come faster than a camera's: hands the frame over (as a
    // camera delivers it, with its rotation code) and waits until the tracker has looked at it, so
    // that the frame is placed by its own detection rather than an older frame's; at most patience
    // seconds, after which it is placed by the newest detection there is. Not on the processing
    // queue.
    void submitAndWait(std::shared_ptr<const RgbaImage> frame, int rotationCode, MediaTime time, double patienceSeconds);

private:
    std::shared_ptr<FaceTracker> tracker_;
    std::atomic<int> followers_{0};
    std::optional<MediaTime> askedFor_;
    FaceFeatures answer_;
};

}  // namespace zanvio
