#pragma once

#include <filesystem>
#include <memory>
#include <optional>

#include "base/rgba_image.h"
#include "face/face_features.h"

namespace zanvio {

// The landmark model Debian installs beside the detection library.
inline const std::filesystem::path kDefaultLandmarkModel = "/usr/share/dlib/shape_predictor_68_face_landmarks.dat";

// How wide the picture is that faces are looked for in: a face at arm's length is still well
// above the detector's smallest window, and a detection stays a few tens of milliseconds.
inline constexpr int kDetectionWidth = 320;

// Finds the largest face in one camera frame and measures its features. One caller at a time.
class FaceDetector {
public:
    // Loads the landmark model; throws std::runtime_error when it is missing or unreadable.
    explicit FaceDetector(const std::filesystem::path& landmarkModel = kDefaultLandmarkModel);
    ~FaceDetector();
    FaceDetector(const FaceDetector&) = delete;
    FaceDetector& operator=(const FaceDetector&) = delete;

    // The features of the largest face in a landscape camera buffer, in the coordinates of the
    // picture shown for the rotation code: 2 upright, 5 upright and mirrored (any other code is
    // read as 2). Nothing when no face is found.
    std::optional<FaceFeatures> find(const RgbaImage& landscape, int rotationCode);

private:
    struct Model;
    std::unique_ptr<Model> model_;
};

}  // namespace zanvio
