#pragma once

#include <vector>

#include "base/geometry.h"
#include "face/window_face_model.h"

namespace zanvio {

// The windows a search of a picture of the given size looks at: the whole picture, then squares
// as wide as it, then squares half as wide, each size overlapping its neighbours by at least
// half, so that every face from a tenth of the width up lies whole in a window it fills a
// fifth or more of. Largest first.
std::vector<SquareWindow> searchWindows(int width, int height);

// The window to look for a face again in: about three times its width, around its middle.
SquareWindow windowAround(Point middle, double faceWidth);

// One face for each group of overlapping candidates: the score-weighted mean of the group.
std::vector<FaceCandidate> mergeOverlapping(std::vector<FaceCandidate> candidates);

}  // namespace zanvio
