#pragma once

// One line of text as a picture for a layer, in one of the application's named fonts.

#include <optional>
#include <string>

#include "base/color.h"
#include "base/geometry.h"
#include "media/picture_file.h"

namespace zanvio {

struct TextPicture {
    // Drawn at the contents scale: contentsScale × size pixels, rounded up. Transparent where no
    // glyph covers it, with straight alpha.
    RgbaImage image;
    // The logical size in points: the line's advance width by the font's line height.
    SizeF size;
};

// The logical size of a line of text; nothing for an unknown or unreadable font, or a size that
// is not a positive number.
std::optional<SizeF> measureText(const std::string& text, const std::string& fontName, double pointSize);

// The line drawn in the colour, its baseline the font's ascender below the top. Nothing where
// measureText gives nothing or contentsScale is not a positive number.
std::optional<TextPicture> drawTextPicture(const std::string& text, const std::string& fontName, double pointSize,
                                           const Color& colour, double contentsScale);

}  // namespace zanvio
