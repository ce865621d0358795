#pragma once

#include <array>

#include "base/geometry.h"

namespace zanvio {

// How a source's frames are turned on their way into a filter.
enum RotationCode : int {
    kNoRotation = 0,
    kRotateLeft = 1,
    kRotateRight = 2,
    kFlipVertical = 3,
    kFlipHorizontal = 4,
    kRotateRightFlipVertical = 5,
    kRotateRightFlipHorizontal = 6,
    kRotate180 = 7,
};

// Texture coordinates for the quad corners (-1,-1), (1,-1), (-1,1), (1,1), as x,y pairs.
using QuadCoordinates = std::array<float, 8>;

// Clip-space corners of the full-frame quad, in the same order.
extern const QuadCoordinates kFullFrameQuad;

// The texture coordinates for a rotation code; any unknown code uses those of code 0.
const QuadCoordinates& textureCoordinatesForRotation(int code);

// Maps a point in output coordinates into input texture coordinates; any unknown code maps as 5.
Point rotatePoint(Point point, int code);

// Codes 1, 2, 5 and 6 turn the frame by 90 degrees, so the output swaps width and height.
bool rotationSwapsWidthAndHeight(int code);

}  // namespace zanvio
