#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zanvio {

// A picture in memory: rows top to bottom, 4 bytes per pixel (R, G, B, A).
struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;

    RgbaImage() = default;
    RgbaImage(int w, int h) : width(w), height(h), pixels(static_cast<size_t>(w) * h * 4, 0) {}

    uint8_t* pixel(int x, int y) { return pixels.data() + (static_cast<size_t>(y) * width + x) * 4; }
    const uint8_t* pixel(int x, int y) const {
        return pixels.data() + (static_cast<size_t>(y) * width + x) * 4;
    }
    bool empty() const { return width <= 0 || height <= 0; }
};

}  // namespace zanvio
