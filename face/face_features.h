#pragma once

#include "base/geometry.h"

namespace zanvio {

// Where a face's features sit in the upright picture as it is shown (after the camera's rotation,
// mirrored for the front camera), in the picture's normalised coordinates: x from the left edge,
// y from the top, both 0 to 1. The left eye is the one nearer the picture's left edge.
struct FaceFeatures {
    Point leftEye;
    Point rightEye;
    Point nose;   // the tip
    Point mouth;  // the middle of the lips
    // The distance between the eye centres, in picture widths: how near the face is.
    double size = 0.0;

    bool operator==(const FaceFeatures&) const = default;
};

// The places the distortions are drawn for: an upright face held at the usual distance in the
// middle of the picture. Followed faces are measured against it.
inline constexpr FaceFeatures kRestingFace{{0.3, 0.4}, {0.7, 0.4}, {0.5, 0.6}, {0.5, 0.7}, 0.4};

}  // namespace zanvio
