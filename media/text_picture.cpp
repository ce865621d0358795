/*
 * Measures a line of text, or draws it into an RGBA picture, with a typeface opened anew for each
 * call. A font that cannot be opened gives an empty result rather than an exception. When drawing,
 * the colour fills the whole picture first and the glyphs then change the alpha alone.
 */
#include "media/text_picture.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "base/log.h"
#include "media/font_files.h"
#include "media/typeface.h"

namespace zanvio {
namespace {

// The named font at a pixel size; nothing, with the reason logged, when it cannot be had.
std::optional<Typeface> openFont(const std::string& fontName, double pixelSize) {
    // Written as a negation so that NaN, which fails any comparison, is turned away too.
    if (!(pixelSize > 0.0) || !std::isfinite(pixelSize)) {
        return std::nullopt;
    }
    const auto file = fontFile(fontName);
    if (!file) {
        logWarning("No font file for " + fontName);
        return std::nullopt;
    }
    try {
        return std::optional<Typeface>(std::in_place, *file, pixelSize);
    } catch (const std::runtime_error& error) {
        logWarning(error.what());
        return std::nullopt;
    }
}

// Clamps before scaling, so 1.7 gives 255 instead of wrapping round; 0.5 gives 128.
uint8_t channel(double value) { return static_cast<uint8_t>(std::lround(std::clamp(value, 0.0, 1.0) * 255.0)); }

}  // namespace

std::optional<SizeF> measureText(const std::string& text, const std::string& fontName, double pointSize) {
    auto face = openFont(fontName, pointSize);
    if (!face) {
        return std::nullopt;
    }
    return SizeF{face->advanceWidth(text), face->lineHeight()};
}

std::optional<TextPicture> drawTextPicture(const std::string& text, const std::string& fontName, double pointSize,
                                           const Color& colour, double contentsScale) {
    if (!(contentsScale > 0.0) || !std::isfinite(contentsScale)) {
        return std::nullopt;
    }
    // The font is opened at the final pixel size, so glyphs are drawn sharp instead of being
    // enlarged: 12 points at scale 2 opens it at 24 pixels.
    auto face = openFont(fontName, pointSize * contentsScale);
    if (!face) {
        return std::nullopt;
    }
    TextPicture picture;
    const double width = face->advanceWidth(text);
    // The logical size keeps its fraction while the image rounds up: a width of 50.3 pixels at
    // scale 2 is 25.15 points in an image 51 pixels wide.
    picture.size = SizeF{width / contentsScale, face->lineHeight() / contentsScale};
    picture.image = RgbaImage(static_cast<int>(std::ceil(width)), static_cast<int>(std::ceil(face->lineHeight())));
    RgbaImage& image = picture.image;
    const uint8_t red = channel(colour.red), green = channel(colour.green), blue = channel(colour.blue);
    // Uncovered pixels carry the colour too, so stretching the picture blends no dark fringe in.
    for (size_t i = 0; i < image.pixels.size(); i += 4) {
        image.pixels[i] = red;
        image.pixels[i + 1] = green;
        image.pixels[i + 2] = blue;
    }
    face->draw(text, 0.0, face->ascender(), [&](int x, int y, double coverage) {
        // Glyphs may reach past their advance width or the line's height, so pixels outside the
        // image are dropped.
        if (x < 0 || y < 0 || x >= image.width || y >= image.height) {
            return;
        }
        uint8_t* pixel = image.pixel(x, y);
        // Overlapping glyphs keep the stronger cover rather than adding up.
        const uint8_t alpha = channel(coverage * colour.alpha);
        // Two glyphs that each half cover a pixel in an opaque colour leave 128 here, not 255.
        pixel[3] = std::max(pixel[3], alpha);
    });
    return picture;
}

}  // namespace zanvio
