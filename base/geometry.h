#pragma once

#include <array>

namespace zanvio {

// A point or vector in normalised picture coordinates.
struct Point {
    double x = 0.0;
    double y = 0.0;
    bool operator==(const Point&) const = default;
};

// A real-valued size (a 2-vector uploaded as a size).
struct SizeF {
    double width = 0.0;
    double height = 0.0;
    bool operator==(const SizeF&) const = default;
};

// A pixel size of a frame.
struct ImageSize {
    int width = 0;
    int height = 0;
    bool operator==(const ImageSize&) const = default;
    bool empty() const { return width <= 0 || height <= 0; }
};

// A 3x3 matrix of 32-bit floats, first row first.
struct Matrix3 {
    std::array<float, 9> values{1, 0, 0, 0, 1, 0, 0, 0, 1};
    bool operator==(const Matrix3&) const = default;
};

}  // namespace zanvio
