#pragma once

#include <array>
#include <limits>
#include <optional>

#include "base/media_time.h"
#include "face/face_features.h"
#include "face/one_euro_filter.h"

namespace zanvio {

// Turns the faces found in some frames into a steady position for every frame: each coordinate
// goes through a One Euro filter; when no face has been found for half a second the last place
// is left and the features ease back to the resting face. Before the first face it reports the
// resting face. A face found again glides there from where the features are shown then; the
// first face is taken at once. Every time is a frame's stamp, so it runs on the camera's clock.
class FaceSmoother {
public:
    static constexpr double kHoldSeconds = 0.5;
    static constexpr double kReturnSeconds = 0.3;
    static constexpr double kGlideSeconds = 0.2;

    FaceSmoother();

    // A face found in the frame stamped time. One from a frame older than the last is ignored.
    void addFace(MediaTime time, const FaceFeatures& found);
    // Where the features are shown for the frame stamped time.
    FaceFeatures featuresAt(MediaTime time) const;

private:
    // Eye, nose and mouth coordinates and the size, one filter each.
    static constexpr size_t kValues = 9;
    using Values = std::array<double, kValues>;

    static Values valuesOf(const FaceFeatures& features);
    static FaceFeatures featuresOf(const Values& values);

    // Where the followed face is shown: part of the way there while gliding to it.
    FaceFeatures followedAt(double seconds) const;

    std::array<OneEuroFilter, kValues> filters_;
    std::optional<double> lastSeen_;  // seconds
    FaceFeatures held_ = kRestingFace;
    // The glide to a face found again: where the features were shown then, and when.
    FaceFeatures glideFrom_ = kRestingFace;
    double glideStart_ = -std::numeric_limits<double>::infinity();
};

}  // namespace zanvio
