#pragma once

// A face-sized disc drifting over a textured gradient, so encoders and decoders get real motion.

#include <cmath>
#include <cstdint>

#include "media/picture_file.h"

namespace zanvio::bench {

// Frame index of the clip; the drifts are the disc's phase steps across and down per frame.
inline RgbaImage movingFaceFrame(int index, int width, int height, double driftAcross, double driftDown) {
    RgbaImage image(width, height);
    const double cx = width * (0.5 + 0.25 * std::sin(index * driftAcross));
    const double cy = height * (0.45 + 0.1 * std::cos(index * driftDown));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            uint8_t* pixel = image.pixel(x, y);
            const double d = std::hypot(x - cx, y - cy);
            const bool face = d < 110.0;
            pixel[0] = static_cast<uint8_t>(face ? 230 - d * 0.3 : 40 + y * 120 / height);
            pixel[1] = static_cast<uint8_t>(face ? 180 - d * 0.2 : 60 + x * 100 / width);
            pixel[2] = static_cast<uint8_t>(face ? 150 : 140 + ((x / 16 + y / 16 + index / 4) % 2) * 40);
            pixel[3] = 255;
        }
    }
    return image;
}

}  // namespace zanvio::bench
