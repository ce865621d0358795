#include "gpu/rotation.h"

#include <cstddef>

namespace zanvio {

const QuadCoordinates kFullFrameQuad = {-1.0f, -1.0f, 1.0f, -1.0f, -1.0f, 1.0f, 1.0f, 1.0f};

const QuadCoordinates& textureCoordinatesForRotation(int code) {
    // Corners in output space are (0,0), (1,0), (0,1), (1,1); each row maps them through the code.
    static const std::array<QuadCoordinates, 8> table = {{
        {0, 0, 1, 0, 0, 1, 1, 1},  // 0: (x, y)
        {1, 0, 1, 1, 0, 0, 0, 1},  // 1: (1 - y, x)
        {0, 1, 0, 0, 1, 1, 1, 0},  // 2: (y, 1 - x)
        {0, 1, 1, 1, 0, 0, 1, 0},  // 3: (x, 1 - y)
        {1, 0, 0, 0, 1, 1, 0, 1},  // 4: (1 - x, y)
        {0, 0, 0, 1, 1, 0, 1, 1},  // 5: (y, x)
        {1, 1, 1, 0, 0, 1, 0, 0},  // 6: (1 - y, 1 - x)
        {1, 1, 0, 1, 1, 0, 0, 0},  // 7: (1 - x, 1 - y)
    }};
    return code >= 0 && code < 8 ? table[static_cast<std::size_t>(code)] : table[0];
}

Point rotatePoint(Point p, int code) {
    switch (code) {
        case kNoRotation: return p;
        case kRotateLeft: return {1.0 - p.y, p.x};
        case kRotateRight: return {p.y, 1.0 - p.x};
        case kFlipVertical: return {p.x, 1.0 - p.y};
        case kFlipHorizontal: return {1.0 - p.x, p.y};
        case kRotateRightFlipHorizontal: return {1.0 - p.y, 1.0 - p.x};
        case kRotate180: return {1.0 - p.x, 1.0 - p.y};
        case kRotateRightFlipVertical:
        default: return {p.y, p.x};
    }
}

bool rotationSwapsWidthAndHeight(int code) {
    return code == kRotateLeft || code == kRotateRight || code == kRotateRightFlipVertical ||
           code == kRotateRightFlipHorizontal;
}

}  // namespace zanvio
