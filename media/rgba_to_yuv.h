#pragma once

#include <cstdint>

#include "base/rgba_image.h"

namespace zanvio {

// The three planes of a 4:2:0 picture being filled: full-size luma, half-size chroma.
struct Yuv420Planes {
    uint8_t* luma;
    uint8_t* blue;  // Cb
    uint8_t* red;   // Cr
    int lumaStride;
    int blueStride;
    int redStride;
};

// Converts an RGBA picture of even size into studio-range BT.601 4:2:0, the colours the encoder
// tags its pictures with; each chroma sample is the mean of its 2x2 pixels. Alpha is dropped.
void convertRgbaToYuv420(const RgbaImage& picture, const Yuv420Planes& planes);

}  // namespace zanvio
