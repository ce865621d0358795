#pragma once

#include <cstdint>
#include <vector>

#include "base/rgba_image.h"

namespace zanvio {

// A small grey picture, rows top to bottom, one byte per pixel.
struct GreyImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;

    uint8_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// The upright picture a landscape camera buffer shows under rotation code 2 (the buffer turned
// right), in grey and shrunk to about width pixels wide: every thumbnail pixel is the mean of the
// box of frame pixels it covers, so nothing is skipped and the sensor's noise averages out.
// A picture narrower than width keeps its size.
GreyImage uprightGreyThumbnail(const RgbaImage& landscape, int width);

}  // namespace zanvio
