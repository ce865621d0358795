/*
 * Starts a face tracker if the switch is given, returns null if not, and rewords a failed start to
 * name the switch.
 */
#include "cli/face_following_choice.h"

#include <stdexcept>
#include <string>

namespace zanvio::cli {

std::shared_ptr<FaceTracker> faceTrackerFor(const Arguments& arguments, FrameSupply supply) {
    if (!arguments.flag(kFollowFaceFlag)) {
        return nullptr;
    }
    FaceTrackerOptions options;
    if (supply == FrameSupply::file) {
        // Zero lifts the limit on detections, so no frame of a file is passed over.
        options.maximumDetectionsPerSecond = 0.0;
    }
    try {
        return createFaceTracker(options);
    } catch (const std::exception& error) {
        throw std::runtime_error(std::string("the face tracker cannot start (") + kFollowFaceFlag + "): " + error.what());
    }
}

}  // namespace zanvio::cli
