#pragma once

#include <memory>

#include "cli/arguments.h"
#include "face/face_tracker.h"

namespace zanvio::cli {

// The switch that makes the distortions follow the face, taken by make, clip and still.
inline constexpr const char* kFollowFaceFlag = "--follow-face";

// Where the frames come from: a camera keeps its pace, so the tracker looks at some of its frames;
// frames read from a file wait for the tracker, which looks at every one.
enum class FrameSupply { camera, file };

// The face tracker the switch asks for, started now so that one that cannot start is one clear
// line before any work; nothing without the switch.
std::shared_ptr<FaceTracker> faceTrackerFor(const Arguments& arguments, FrameSupply supply);

}  // namespace zanvio::cli
