/*
 * Draws a colour cube as a flat picture, with red across a tile, green down it and blue choosing
 * the tile.
 */
#include "tests/support/lookup_fixture.h"

#include <cmath>

namespace zanvio::testing {

RgbaImage lookupPicture(const ColourGrade& grade) {
    RgbaImage image(512, 512);
    for (int tile = 0; tile < 64; ++tile) {
        for (int row = 0; row < 64; ++row) {
            for (int column = 0; column < 64; ++column) {
                const auto colour = grade(column / 63.0, row / 63.0, tile / 63.0);
                // Tile 10 is in column 2 of row 1, so its corner is at (128, 64).
                uint8_t* pixel = image.pixel(tile % 8 * 64 + column, tile / 8 * 64 + row);
                for (size_t c = 0; c < 3; ++c) {
                    pixel[c] = static_cast<uint8_t>(std::lround(255 * colour[c]));
                }
                pixel[3] = 255;
            }
        }
    }
    return image;
}

}  // namespace zanvio::testing
