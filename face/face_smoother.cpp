#include "face/face_smoother.h"

namespace zanvio {
namespace {

// Positions are in picture widths: a head crossing the picture in a second moves at about 1.
// Held still it is smoothed below 1.5 Hz, which takes out a landmark's pixel of jitter; moving at
// half a picture width a second the cutoff is near 10 Hz, so the effect keeps up.
constexpr OneEuroSettings kPositionFilter{.minimumCutoff = 1.5, .speedWeight = 16.0, .speedCutoff = 1.0};

// Starts and ends at rest: no jolt when the features leave the face or arrive at the resting place.
double easeInOut(double progress) { return progress * progress * (3.0 - 2.0 * progress); }

}  // namespace

FaceSmoother::FaceSmoother() {
    filters_.fill(OneEuroFilter(kPositionFilter));
}

FaceSmoother::Values FaceSmoother::valuesOf(const FaceFeatures& f) {
    return {f.leftEye.x, f.leftEye.y, f.rightEye.x, f.rightEye.y, f.nose.x, f.nose.y, f.mouth.x, f.mouth.y, f.size};
}

FaceFeatures FaceSmoother::featuresOf(const Values& v) {
    return {{v[0], v[1]}, {v[2], v[3]}, {v[4], v[5]}, {v[6], v[7]}, v[8]};
}

void FaceSmoother::addFace(MediaTime time, const FaceFeatures& found) {
    const double seconds = time.seconds();
    if (lastSeen_ && seconds < *lastSeen_) {
        return;
    }
    // A face found again starts the filters afresh: its old place says nothing about the new one.
    const bool lost = !lastSeen_ || seconds - *lastSeen_ > kHoldSeconds;
    const Values sample = valuesOf(found);
    Values filtered;
    for (size_t k = 0; k < kValues; ++k) {
        if (lost) {
            filters_[k].reset(sample[k], seconds);
        }
        filtered[k] = filters_[k].filter(sample[k], seconds);
    }
    held_ = featuresOf(filtered);
    lastSeen_ = seconds;
}

FaceFeatures FaceSmoother::featuresAt(MediaTime time) const {
    if (!lastSeen_) {
        return kRestingFace;
    }
    const double away = time.seconds() - *lastSeen_ - kHoldSeconds;
    if (away <= 0.0) {
        return held_;
    }
    if (away >= kReturnSeconds) {
        return kRestingFace;
    }
    const double weight = easeInOut(away / kReturnSeconds);
    const Values from = valuesOf(held_);
    const Values to = valuesOf(kRestingFace);
    Values shown;
    for (size_t k = 0; k < kValues; ++k) {
        shown[k] = from[k] + weight * (to[k] - from[k]);
    }
    return featuresOf(shown);
}

}  // namespace zanvio
