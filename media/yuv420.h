#pragma once

#include <cstdint>
#include <vector>

#include "base/geometry.h"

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

// The planes of a 4:2:0 picture of even size being read.
struct Yuv420View {
    const uint8_t* luma = nullptr;
    const uint8_t* blue = nullptr;
    const uint8_t* red = nullptr;
    int lumaStride = 0;
    int blueStride = 0;
    int redStride = 0;
    ImageSize size;
};

// A 4:2:0 picture of even size in memory of its own, rows packed.
class Yuv420Picture {
public:
    Yuv420Picture() = default;
    explicit Yuv420Picture(ImageSize size);

    ImageSize size() const { return size_; }
    Yuv420Planes planes();
    Yuv420View view() const;

private:
    ImageSize size_;
    std::vector<uint8_t> bytes_;
};

}  // namespace zanvio
