#include "face/face_detector.h"

#include <dlib/image_processing.h>
#include <dlib/image_processing/frontal_face_detector.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

#include "face/grey_thumbnail.h"

namespace zanvio {
namespace {

constexpr int kMirroredRotationCode = 5;

// Indices into the 68-point landmark layout.
constexpr unsigned long kImageLeftEyeFirst = 36;  // the eye nearer the unmirrored picture's left edge
constexpr unsigned long kImageRightEyeFirst = 42;
constexpr unsigned long kEyePoints = 6;
constexpr unsigned long kNoseTip = 30;
constexpr unsigned long kInnerLipsFirst = 60;
constexpr unsigned long kInnerLipsPoints = 8;

// The mean of count landmarks from first, in normalised coordinates of a picture of the given size
// (a landmark names a pixel, whose middle lies half a pixel in).
Point meanLandmark(const dlib::full_object_detection& shape, unsigned long first, unsigned long count, int width, int height) {
    double x = 0.0;
    double y = 0.0;
    for (unsigned long k = first; k < first + count; ++k) {
        x += static_cast<double>(shape.part(k).x());
        y += static_cast<double>(shape.part(k).y());
    }
    const auto n = static_cast<double>(count);
    return {(x / n + 0.5) / width, (y / n + 0.5) / height};
}

FaceFeatures mirrored(const FaceFeatures& features) {
    const auto flip = [](Point p) { return Point{1.0 - p.x, p.y}; };
    return {flip(features.rightEye), flip(features.leftEye), flip(features.nose), flip(features.mouth), features.size};
}

}  // namespace

struct FaceDetector::Model {
    dlib::frontal_face_detector detector = dlib::get_frontal_face_detector();
    dlib::shape_predictor landmarks;
    dlib::array2d<unsigned char> picture;  // kept, so its memory is reused from frame to frame
};

FaceDetector::FaceDetector(const std::filesystem::path& landmarkModel) : model_(std::make_unique<Model>()) {
    try {
        dlib::deserialize(landmarkModel.string()) >> model_->landmarks;
    } catch (const std::exception& error) {
        throw std::runtime_error("cannot load the face landmark model " + landmarkModel.string() + ": " + error.what());
    }
}

FaceDetector::~FaceDetector() = default;

std::optional<FaceFeatures> FaceDetector::find(const RgbaImage& landscape, int rotationCode) {
    const GreyImage thumbnail = uprightGreyThumbnail(landscape, kDetectionWidth);
    if (thumbnail.pixels.empty()) {
        return std::nullopt;
    }
    dlib::array2d<unsigned char>& picture = model_->picture;
    picture.set_size(thumbnail.height, thumbnail.width);
    for (int y = 0; y < thumbnail.height; ++y) {
        std::memcpy(&picture[y][0], &thumbnail.pixels[static_cast<size_t>(y) * thumbnail.width], static_cast<size_t>(thumbnail.width));
    }
    const std::vector<dlib::rectangle> faces = model_->detector(picture);
    if (faces.empty()) {
        return std::nullopt;
    }
    const dlib::rectangle& largest =
        *std::max_element(faces.begin(), faces.end(), [](const auto& a, const auto& b) { return a.area() < b.area(); });
    const dlib::full_object_detection shape = model_->landmarks(picture, largest);

    const int w = thumbnail.width;
    const int h = thumbnail.height;
    FaceFeatures features{meanLandmark(shape, kImageLeftEyeFirst, kEyePoints, w, h),
                          meanLandmark(shape, kImageRightEyeFirst, kEyePoints, w, h),
                          meanLandmark(shape, kNoseTip, 1, w, h),
                          meanLandmark(shape, kInnerLipsFirst, kInnerLipsPoints, w, h)};
    // Measured in pixels, so a tilted head keeps its size in a picture taller than wide.
    features.size = std::hypot((features.rightEye.x - features.leftEye.x) * w, (features.rightEye.y - features.leftEye.y) * h) / w;
    return rotationCode == kMirroredRotationCode ? mirrored(features) : features;
}

}  // namespace zanvio
