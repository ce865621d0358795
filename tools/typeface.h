#pragma once

// Text for the asset generators: one FreeType face at one pixel size, drawn into a Mask.

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "tools/mask.h"

namespace zanvio::tools {

// One font face at one size; lays out a line of text with kerning.
class Typeface {
public:
    Typeface(const std::filesystem::path& file, int pixelSize) {
        if (FT_Init_FreeType(&library_) != 0) {
            throw std::runtime_error("cannot start FreeType");
        }
        if (FT_New_Face(library_, file.c_str(), 0, &face_) != 0) {
            FT_Done_FreeType(library_);
            throw std::runtime_error("cannot open the font " + file.string());
        }
        FT_Set_Pixel_Sizes(face_, 0, static_cast<FT_UInt>(pixelSize));
    }
    ~Typeface() {
        FT_Done_Face(face_);
        FT_Done_FreeType(library_);
    }
    Typeface(const Typeface&) = delete;
    Typeface& operator=(const Typeface&) = delete;

    // Width in pixels of the line as drawText would draw it.
    double measure(const std::string& text) { return layout(text, nullptr, 0, 0); }

    // Adds the line to the mask with its baseline starting at (x, y).
    void drawText(Mask& mask, const std::string& text, double x, double y) { layout(text, &mask, x, y); }

private:
    double layout(const std::string& text, Mask* mask, double x, double y) {
        double pen = 0;
        FT_UInt previous = 0;
        for (const unsigned char c : text) {
            const FT_UInt glyph = FT_Get_Char_Index(face_, c);
            if (previous && FT_HAS_KERNING(face_)) {
                FT_Vector kerning;
                FT_Get_Kerning(face_, previous, glyph, FT_KERNING_DEFAULT, &kerning);
                pen += static_cast<double>(kerning.x) / 64.0;
            }
            if (FT_Load_Glyph(face_, glyph, FT_LOAD_RENDER) != 0) {
                throw std::runtime_error("cannot draw the letter " + std::string(1, static_cast<char>(c)));
            }
            const FT_GlyphSlot slot = face_->glyph;
            if (mask) {
                const int left = static_cast<int>(std::lround(x + pen)) + slot->bitmap_left;
                const int top = static_cast<int>(std::lround(y)) - slot->bitmap_top;
                for (unsigned row = 0; row < slot->bitmap.rows; ++row) {
                    for (unsigned column = 0; column < slot->bitmap.width; ++column) {
                        const int px = left + static_cast<int>(column), py = top + static_cast<int>(row);
                        if (px >= 0 && py >= 0 && px < mask->width() && py < mask->height()) {
                            const double cover = slot->bitmap.buffer[row * slot->bitmap.pitch + column] / 255.0;
                            mask->at(px, py) = std::max(mask->at(px, py), cover);
                        }
                    }
                }
            }
            pen += static_cast<double>(slot->advance.x) / 64.0;
            previous = glyph;
        }
        return pen;
    }

    FT_Library library_ = nullptr;
    FT_Face face_ = nullptr;
};

}  // namespace zanvio::tools
