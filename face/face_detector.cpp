/*
 * Shrinks a camera frame to an upright thumbnail, runs the network over square windows of it,
 * merges what they report and measures the largest face left. find and look share search and
 * differ only in the windows they pass to the network. Between calls the detector remembers the
 * last face and where the round of windows stopped; find updates the face too, so a following look
 * starts from it.
 */
#include "face/face_detector.h"

#include <algorithm>
#include <cmath>

#include "base/os.h"
#include "face/face_search_windows.h"
#include "face/upright_thumbnail.h"

namespace zanvio {
namespace {

constexpr int kMirroredRotationCode = 5;
// The score the best of a face's overlapping candidates needs. The network reports a few things
// that are not faces (a cat, the pattern of a cup's rim) at up to about 0.67; faces score 0.8 and more.
constexpr double kFaceScore = 0.75;

FaceFeatures mirrored(const FaceFeatures& features) {
    const auto flip = [](Point p) { return Point{1.0 - p.x, p.y}; };
    // Flipping reverses left and right, so the eyes swap places: eyes at x 0.3 and 0.6 land at 0.7
    // and 0.4, and the former right eye is now leftmost.
    return {flip(features.rightEye), flip(features.leftEye), flip(features.nose), flip(features.mouth), features.size};
}

// A face's features in normalised coordinates of a picture of the given size.
FaceFeatures featuresOf(const FaceCandidate& face, int width, int height) {
    const auto normalised = [&](Point p) { return Point{p.x / width, p.y / height}; };
    FaceFeatures features{normalised(face.points[0]), normalised(face.points[1]), normalised(face.points[2]),
                          normalised(face.points[3])};
    // Measured in pixels, so a tilted head keeps its size in a picture taller than wide.
    features.size = std::hypot(face.points[1].x - face.points[0].x, face.points[1].y - face.points[0].y) / width;
    return features;
}

}  // namespace

std::filesystem::path bundledFaceModel() { return OperatingSystem::resourcesDirectory() / "face_detection_short_range.tflite"; }

FaceDetector::FaceDetector(const std::filesystem::path& model) : model_(model) {}

std::optional<FaceFeatures> FaceDetector::find(const RgbaImage& landscape, int rotationCode) {
    return search(landscape, rotationCode, true);
}

std::optional<FaceFeatures> FaceDetector::look(const RgbaImage& landscape, int rotationCode) {
    return search(landscape, rotationCode, false);
}

std::optional<FaceFeatures> FaceDetector::search(const RgbaImage& landscape, int rotationCode, bool whole) {
    const RgbImage picture = uprightThumbnail(landscape, kDetectionWidth);
    if (picture.pixels.empty()) {
        return std::nullopt;
    }
    const std::vector<SquareWindow> windows = searchWindows(picture.width, picture.height);
    std::vector<SquareWindow> looked;
    if (whole) {
        looked = windows;
    } else {
        if (lastMiddle_) {
            const double w = picture.width;
            // Both coordinates are scaled by the width because both were stored in widths. A face
            // 72 pixels wide in a 360 pixel thumbnail is kept as 0.2 and gets a window 216 pixels
            // wide.
            looked.push_back(windowAround({lastMiddle_->x * w, lastMiddle_->y * w}, lastWidth_ * w));
        }
        const size_t searched = lastMiddle_ ? kSearchWindowsPerFollowingLook : kSearchWindowsPerLook;
        for (size_t k = 0; k < searched; ++k) {
            // The index outlives the picture it was counted for; the modulo keeps it in range when
            // a frame of another shape has fewer windows.
            looked.push_back(windows[nextSearchWindow_ % windows.size()]);
            nextSearchWindow_ = (nextSearchWindow_ + 1) % windows.size();
        }
    }
    std::vector<FaceCandidate> candidates;
    for (const SquareWindow& window : looked) {
        const std::vector<FaceCandidate> found = model_.find(picture, window);
        candidates.insert(candidates.end(), found.begin(), found.end());
    }
    std::vector<FaceCandidate> faces = mergeOverlapping(std::move(candidates));
    // Weak candidates are dropped only after merging: a group keeps its best score, so its weaker
    // members still help place the face.
    std::erase_if(faces, [](const FaceCandidate& face) { return face.score < kFaceScore; });
    if (faces.empty()) {
        lastMiddle_.reset();
        return std::nullopt;
    }
    const FaceCandidate& largest =
        *std::max_element(faces.begin(), faces.end(), [](const auto& a, const auto& b) { return a.width * a.height < b.width * b.height; });
    const double w = picture.width;
    lastMiddle_ = Point{(largest.left + largest.width / 2) / w, (largest.top + largest.height / 2) / w};
    lastWidth_ = largest.width / w;
    const FaceFeatures features = featuresOf(largest, picture.width, picture.height);
    // Mirrored last, as lastMiddle_ must stay in the unmirrored thumbnail's coordinates for the
    // next look.
    return rotationCode == kMirroredRotationCode ? mirrored(features) : features;
}

}  // namespace zanvio
