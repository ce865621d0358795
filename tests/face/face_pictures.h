#pragma once

#include "base/rgba_image.h"
#include "face/face_features.h"

namespace zanvio::test {

// The astronaut portrait in tests/data (upright, 512x512).
const RgbaImage& astronautPortrait();

// Its features, measured by hand on an enlarged copy with a pixel grid drawn over it: the eyes
// are the middle of the opening between the lids, the nose the tip's highlight above the
// nostrils, the mouth halfway between the lips' inner edges at the middle of the mouth.
FaceFeatures astronautFeatures();

// The buffer a sensor delivers for an upright picture: turned left, so that pixel (i, j) shows
// upright pixel (W - 1 - j, i).
RgbaImage landscapeBufferOf(const RgbaImage& upright);

// A copy of part of a picture scaled to the given size (nearest pixel), drawn into another at (x, y).
void paste(const RgbaImage& source, int sourceX, int sourceY, int sourceSize, RgbaImage& target, int x, int y, int size);

}  // namespace zanvio::test
