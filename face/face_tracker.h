#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>

#include "base/media_time.h"
#include "base/rgba_image.h"
#include "face/face_detector.h"
#include "face/face_features.h"

namespace zanvio {

struct FaceTrackerOptions {
    std::filesystem::path model = bundledFaceModel();
    // At most this many frames a second are looked at, counted by their stamps, and the ones
    // between skipped: ten a second is enough for the smoothing to follow a head, and leaves the
    // CPU to the recording. Each such look searches part of the picture (FaceDetector::look).
    // Zero looks at every frame it has time for and searches each whole: frames from a file,
    // which wait for the tracker.
    double maximumDetectionsPerSecond = 10.0;
};

// What the tracker's thread has done since it started.
struct FaceTrackerStatistics {
    int64_t detections = 0;     // frames looked at
    int64_t facesFound = 0;     // of those, frames a face was found in
    int64_t framesSkipped = 0;  // frames replaced by a newer one, or too soon after the last looked at
};

// Finds the face in camera frames on its own thread and reports where its features are, smoothed
// over time. Frames are handed over without waiting: the newest one is taken, older ones skipped.
// When the face is lost its last place is held for half a second, then eased back to the resting
// face, which is also what it reports before any face was found.
class FaceTracker {
public:
    virtual ~FaceTracker() = default;

    // Any thread, never blocks. The frame as the device delivers it (landscape) and the rotation
    // code it is shown with (2, or 5 mirrored), stamped on the camera's clock.
    virtual void submit(std::shared_ptr<const RgbaImage> frame, int rotationCode, MediaTime time) = 0;

    // Where the features are for the frame stamped time. Ask once per frame and give every graph
    // that draws the frame the same answer.
    virtual FaceFeatures featuresAt(MediaTime time) const = 0;

    virtual FaceTrackerStatistics statistics() const = 0;
};

// The tracker on the bundled detection model. Throws std::runtime_error when the model is missing.
std::unique_ptr<FaceTracker> createFaceTracker();
std::unique_ptr<FaceTracker> createFaceTracker(const FaceTrackerOptions& options);

}  // namespace zanvio
