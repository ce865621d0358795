#pragma once

#include <mutex>

#include "face/face_tracker.h"

namespace zanvio::testing {

// A tracker that finds nothing itself: each question is answered with the face moved a step
// further right than the answer before, so two questions about one frame show as two answers.
// Keeps count of the frames it was handed and the rotation code of the last.
class SteppingFaceTracker : public FaceTracker {
public:
    explicit SteppingFaceTracker(const FaceFeatures& first, double step = 0.0) : next_(first), step_(step) {}

    void submit(std::shared_ptr<const RgbaImage> /*frame*/, int rotationCode, MediaTime /*time*/) override {
        std::lock_guard lock(mutex_);
        ++submissions_;
        lastRotation_ = rotationCode;
    }

    FaceFeatures featuresAt(MediaTime /*time*/) const override {
        std::lock_guard lock(mutex_);
        const FaceFeatures answer = next_;
        for (Point* point : {&next_.leftEye, &next_.rightEye, &next_.nose, &next_.mouth}) {
            point->x += step_;
        }
        ++questions_;
        return answer;
    }

    // Every frame handed over counts as looked at.
    FaceTrackerStatistics statistics() const override {
        std::lock_guard lock(mutex_);
        return {submissions_, 0, 0};
    }

    int64_t submissions() const {
        std::lock_guard lock(mutex_);
        return submissions_;
    }
    int lastRotation() const {
        std::lock_guard lock(mutex_);
        return lastRotation_;
    }
    int questions() const {
        std::lock_guard lock(mutex_);
        return questions_;
    }

private:
    mutable std::mutex mutex_;
    mutable FaceFeatures next_;
    const double step_;
    mutable int questions_ = 0;
    int64_t submissions_ = 0;
    int lastRotation_ = -1;
};

}  // namespace zanvio::testing
