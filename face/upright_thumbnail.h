#pragma once

#include <cstdint>
#include <vector>

#include "base/rgba_image.h"

namespace zanvio {

// A small colour picture, rows top to bottom, three bytes per pixel (R, G, B).
struct RgbImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;

    const uint8_t* at(int x, int y) const { return pixels.data() + (static_cast<size_t>(y) * width + x) * 3; }
};

// The upright picture a landscape camera buffer shows under rotation code 2 (the buffer turned
// right), shrunk to about width pixels wide: every thumbnail pixel is the mean of the box of
// frame pixels it covers, so nothing is skipped and the sensor's noise averages out.
// A picture narrower than width keeps its size.
RgbImage uprightThumbnail(const RgbaImage& landscape, int width);

}  // namespace zanvio
