#pragma once

#include <memory>

#include "cli/arguments.h"
#include "face/face_tracker.h"

namespace zanvio::cli {

// The switch that makes the distortions follow the face, taken by make, clip and still.
inline constexpr const char* kFollowFaceFlag = "--follow-face";

// The face tracker the switch asks for, started now so that one that cannot start is one clear
// line before any work; nothing without the switch.
std::shared_ptr<FaceTracker> faceTrackerFor(const Arguments& arguments);

}  // namespace zanvio::cli
