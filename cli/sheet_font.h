#pragma once

#include <cstdint>
#include <string_view>

#include "media/picture_file.h"

namespace zanvio::cli {

// A tiny built-in bitmap font for labelling pictures: 5 x 7 glyphs for digits, letters, '_' and
// '-'; other characters leave a gap.
constexpr int kGlyphAdvance = 6;
constexpr int kGlyphHeight = 7;

struct Rgb {
    uint8_t red, green, blue;
};

int textWidth(std::string_view text, int scale);
// Draws opaque text with its top-left corner at (left, top), clipped to the picture.
void drawText(RgbaImage& image, int left, int top, std::string_view text, int scale, Rgb colour);

}  // namespace zanvio::cli
