#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>

#include "base/rgba_image.h"
#include "face/face_features.h"
#include "face/window_face_model.h"

namespace zanvio {

// The bundled face detector network (see resources/LICENSES).
std::filesystem::path bundledFaceModel();

// How wide the picture is that faces are looked for in: a face a tenth of the picture wide is
// then 36 pixels, a fifth of the smallest search window.
inline constexpr int kDetectionWidth = 360;

// Finds the largest face in camera frames and measures its features. A search covers the picture
// with square windows of three sizes, each looked at by the network; a look covers the window
// around the face found last and the next few windows of the search, so that a face anywhere
// is found within a few looks and each look costs about the same. One caller at a time.
class FaceDetector {
public:
    // Windows of the search looked at in one look while no face is known, and while one is
    // followed (besides the window around it): a larger face coming in is still found in time.
    static constexpr size_t kSearchWindowsPerLook = 2;
    static constexpr size_t kSearchWindowsPerFollowingLook = 1;

    // Loads the model; throws std::runtime_error when it is missing or unreadable.
    explicit FaceDetector(const std::filesystem::path& model = bundledFaceModel());

    // The features of the largest face in a landscape camera buffer, after a search of the whole
    // picture, in the coordinates of the picture shown for the rotation code: 2 upright, 5
    // upright and mirrored (any other code is read as 2). Nothing when no face is found.
    std::optional<FaceFeatures> find(const RgbaImage& landscape, int rotationCode);

    // The same after one look: around the face found in the last look, if any, and through the
    // next part of the search.
    std::optional<FaceFeatures> look(const RgbaImage& landscape, int rotationCode);

private:
    std::optional<FaceFeatures> search(const RgbaImage& landscape, int rotationCode, bool whole);

    WindowFaceModel model_;
    size_t nextSearchWindow_ = 0;
    // The last face found, in thumbnail widths: its middle and width.
    std::optional<Point> lastMiddle_;
    double lastWidth_ = 0.0;
};

}  // namespace zanvio
