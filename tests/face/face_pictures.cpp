/*
 * Supplies the portrait with its measured features, and the pixel copying that turns or pastes
 * pictures for the face tests. Coordinates are pixels in the pictures and fractions of the side in
 * the features.
 */
#include "tests/face/face_pictures.h"

#include <dlib/image_io.h>

#include <cmath>
#include <cstring>
#include <filesystem>

#include "base/os.h"

namespace zanvio::test {

// Decoded on the first call and kept for the rest of the run, so callers may hold the reference.
const RgbaImage& astronautPortrait() {
    static const RgbaImage portrait = [] {
        const std::filesystem::path file = OperatingSystem::resourcesDirectory() / "../tests/data/astronaut.png";
        dlib::array2d<dlib::rgb_pixel> decoded;
        dlib::load_image(decoded, file.lexically_normal().string());
        RgbaImage image(static_cast<int>(decoded.nc()), static_cast<int>(decoded.nr()));
        for (int y = 0; y < image.height; ++y) {
            for (int x = 0; x < image.width; ++x) {
                // dlib indexes the row first, the reverse of pixel(x, y).
                const dlib::rgb_pixel& rgb = decoded[y][x];
                uint8_t* pixel = image.pixel(x, y);
                pixel[0] = rgb.red;
                pixel[1] = rgb.green;
                pixel[2] = rgb.blue;
                pixel[3] = 255;
            }
        }
        return image;
    }();
    return portrait;
}

FaceFeatures astronautFeatures() {
    constexpr double kSide = 512.0;
    const auto at = [](double x, double y) { return Point{x / kSide, y / kSide}; };
    // The size is the eye distance over the side: hypot(43, 2) / 512, about 0.084.
    return {at(203, 101), at(246, 103), at(224, 127), at(223, 146), std::hypot(246.0 - 203.0, 103.0 - 101.0) / kSide};
}

RgbaImage landscapeBufferOf(const RgbaImage& upright) {
    // Width and height change places; the buffer's first pixel is the upright picture's top right
    // corner.
    RgbaImage landscape(upright.height, upright.width);
    for (int j = 0; j < landscape.height; ++j) {
        for (int i = 0; i < landscape.width; ++i) {
            std::memcpy(landscape.pixel(i, j), upright.pixel(upright.width - 1 - j, i), 4);
        }
    }
    return landscape;
}

void paste(const RgbaImage& source, int sourceX, int sourceY, int sourceSize, RgbaImage& target, int x, int y, int size) {
    for (int row = 0; row < size; ++row) {
        for (int column = 0; column < size; ++column) {
            // Multiplying before dividing keeps the fraction until the end: from 180 to 190
            // pixels, column 189 reads 189 * 180 / 190 = 179, the last source column. Nothing is
            // clipped, so both squares must lie inside their pictures.
            std::memcpy(target.pixel(x + column, y + row),
                        source.pixel(sourceX + column * sourceSize / size, sourceY + row * sourceSize / size), 4);
        }
    }
}

}  // namespace zanvio::test
