#include "face/face_smoother.h"

#include <algorithm>

namespace zanvio {
namespace {

// Positions are in picture widths: a head crossing the picture in a second moves at about 1.
// Held still it is smoothed below 1.5 Hz, which takes out a feature point's pixel of jitter; moving at
// half a picture width a second the cutoff is near 10 Hz, so the effect keeps up.
constexpr OneEuroSettings kPositionFilter{.minimumCutoff = 1.5, .speedWeight = 16.0, .speedCutoff = 1.0};

// Starts and ends at rest: no jolt when the features leave the face or arrive at the resting place.
double easeInOut(double progress) { return progress * progress * (3.0 - 2.0 * progress); }

// The features weight of the way from one set to another.
FaceFeatures between(const FaceFeatures& from, const FaceFeatures& to, double weight) {
    const auto mix = [&](double a, double b) { return a + weight * (b - a); };
    const auto mixPoint = [&](Point a, Point b) { return Point{mix(a.x, b.x), mix(a.y, b.y)}; };
    return {mixPoint(from.leftEye, to.leftEye), mixPoint(from.rightEye, to.rightEye), mixPoint(from.nose, to.nose),
            mixPoint(from.mouth, to.mouth), mix(from.size, to.size)};
}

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
    // The features glide there from where they are shown; the first face is taken at once.
    const bool lost = !lastSeen_ || seconds - *lastSeen_ > kHoldSeconds;
    if (lost && lastSeen_) {
        glideFrom_ = featuresAt(time);
        glideStart_ = seconds;
    }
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
    const double seconds = time.seconds();
    const double away = seconds - *lastSeen_ - kHoldSeconds;
    if (away <= 0.0) {
        return followedAt(seconds);
    }
    if (away >= kReturnSeconds) {
        return kRestingFace;
    }
    return between(followedAt(*lastSeen_ + kHoldSeconds), kRestingFace, easeInOut(away / kReturnSeconds));
}

FaceFeatures FaceSmoother::followedAt(double seconds) const {
    const double glided = (seconds - glideStart_) / kGlideSeconds;
    if (glided >= 1.0) {
        return held_;
    }
    return between(glideFrom_, held_, easeInOut(std::max(glided, 0.0)));
}

}  // namespace zanvio
