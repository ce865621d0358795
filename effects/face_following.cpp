/*
 * Turns tracked face features into a distortion's placement, and stands between the camera frames
 * and the tracker. Frames enter through offerCameraFrame or submitAndWait. featuresFor reads the
 * tracker back and keeps the answer for the last time asked, so graphs drawing the same frame
 * agree.
 */
#include "effects/face_following.h"

#include <chrono>
#include <thread>

namespace zanvio {
namespace {

Point middle(Point a, Point b) {
    return {(a.x + b.x) / 2.0, (a.y + b.y) / 2.0};
}

}  // namespace

Point featurePoint(const FaceFeatures& face, FollowedFeature feature) {
    const Point eyes = middle(face.leftEye, face.rightEye);
    switch (feature) {
        case FollowedFeature::eyes: return eyes;
        case FollowedFeature::nose: return face.nose;
        case FollowedFeature::mouth: return face.mouth;
        case FollowedFeature::faceMiddle: return middle(eyes, face.mouth);
        case FollowedFeature::none: break;
    }
    // The same point for every face, so placementFor moves nothing and only the scale by size
    // remains.
    return {0.5, 0.5};
}

FacePlacement placementFor(FollowedFeature feature, const FaceFeatures& face) {
    return {featurePoint(kRestingFace, feature), featurePoint(face, feature), face.size / kRestingFace.size};
}

FaceFollowing::FaceFollowing(std::shared_ptr<FaceTracker> tracker) : tracker_(std::move(tracker)) {}

void FaceFollowing::offerCameraFrame(std::shared_ptr<const RgbaImage> frame, int rotationCode, MediaTime time) {
    if (followers_ == 0) {
        return;
    }
    tracker_->submit(std::move(frame), rotationCode, time);
}

const FaceFeatures& FaceFollowing::featuresFor(MediaTime time) {
    // askedFor_ starts empty and an empty optional equals no time, so the first call asks the
    // tracker.
    if (askedFor_ != time) {
        answer_ = tracker_->featuresAt(time);
        askedFor_ = time;
    }
    return answer_;
}

void FaceFollowing::submitAndWait(std::shared_ptr<const RgbaImage> frame, int rotationCode, MediaTime time,
                                  double patienceSeconds) {
    // Counted before submitting: a detection that finished before a later count would go
    // unnoticed, and the wait would use up all its patience.
    const int64_t lookedAt = tracker_->statistics().detections;
    tracker_->submit(std::move(frame), rotationCode, time);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(patienceSeconds);
    while (tracker_->statistics().detections == lookedAt && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

}  // namespace zanvio
