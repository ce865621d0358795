/*
 * Opens a font file with FreeType, shapes text with HarfBuzz and hands the covered pixels to a
 * callback. The constructor sets the size on the FreeType face before it builds the HarfBuzz font
 * from that face, so both work at one scale. Measuring and drawing share one shaping pass,
 * layout(), so a measured width agrees with the drawn line. Drawing renders into the face's single
 * glyph slot, so two threads must not draw with the same object at once.
 */
#include "media/typeface.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-ft.h>
#include <hb.h>

#include <cmath>
#include <memory>
#include <stdexcept>

#include "base/regular_file.h"

namespace zanvio {

Typeface::Typeface(const std::filesystem::path& file, double pixelSize) : pixelSize_(pixelSize) {
    // Written as a negation so that NaN, for which the comparison is false, is refused too.
    if (!(pixelSize > 0.0) || !std::isfinite(pixelSize)) {
        throw std::runtime_error("a font size must be a positive number");
    }
    if (auto problem = regularFileProblem(file, FileUse::read)) {
        throw std::runtime_error(*problem);
    }
    if (FT_Init_FreeType(&library_) != 0) {
        throw std::runtime_error("cannot start FreeType");
    }
    // A constructor that throws does not get its destructor run, so the handles are released here,
    // the face before the library that owns it.
    const auto fail = [this](const std::string& why) {
        if (face_) {
            FT_Done_Face(face_);
        }
        FT_Done_FreeType(library_);
        throw std::runtime_error(why);
    };
    if (FT_New_Face(library_, file.c_str(), 0, &face_) != 0) {
        face_ = nullptr;
        fail("cannot open the font " + file.string());
    }
    if (!FT_IS_SCALABLE(face_)) {
        fail("the font " + file.string() + " cannot be scaled");
    }
    // Sizes in 1/64 pixel at 72 dots per inch, so a point is a pixel.
    const auto size = static_cast<FT_F26Dot6>(std::lround(pixelSize * 64.0));
    // A size of 12.5 becomes 800; one of 0.005 passes the first test but rounds to 0 and is
    // refused here.
    if (size <= 0 || FT_Set_Char_Size(face_, 0, size, 72, 72) != 0) {
        fail("cannot size the font " + file.string());
    }
    // Must follow the sizing, since the HarfBuzz font takes its scale from the face as it is now.
    font_ = hb_ft_font_create_referenced(face_);
}

Typeface::~Typeface() {
    hb_font_destroy(font_);  // releases its reference to the face
    FT_Done_Face(face_);
    FT_Done_FreeType(library_);
}

// From the font's design units, unrounded: the rounded size metrics would make a picture drawn
// at three times the size other than three times as tall.
double Typeface::ascender() const { return face_->ascender * pixelSize_ / face_->units_per_EM; }

// With a height of 1200 in a 1000-unit font, 20 pixels give 24.
double Typeface::lineHeight() const { return face_->height * pixelSize_ / face_->units_per_EM; }

double Typeface::advanceWidth(const std::string& text) {
    return layout(text, [](unsigned, double, double) {});
}

void Typeface::draw(const std::string& text, double x, double baseline, const Plot& plot) {
    layout(text, [&](unsigned glyph, double penX, double penY) {
        if (FT_Load_Glyph(face_, glyph, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT) != 0) {
            return;  // a glyph the font cannot draw leaves a gap
        }
        const FT_Bitmap& bitmap = face_->glyph->bitmap;
        const bool mono = bitmap.pixel_mode == FT_PIXEL_MODE_MONO;
        if (!mono && bitmap.pixel_mode != FT_PIXEL_MODE_GRAY) {
            return;
        }
        // Pixels are whole, so the pen is rounded before the glyph's bearing is added. bitmap_top
        // counts upwards and y downwards, hence the subtraction: baseline 100 and bitmap_top 12
        // start at row 88.
        const int left = static_cast<int>(std::lround(x + penX)) + face_->glyph->bitmap_left;
        const int top = static_cast<int>(std::lround(baseline - penY)) - face_->glyph->bitmap_top;
        for (unsigned row = 0; row < bitmap.rows; ++row) {
            // The pitch may be negative, so the product has to be signed.
            const unsigned char* line = bitmap.buffer + static_cast<std::ptrdiff_t>(row) * bitmap.pitch;
            for (unsigned column = 0; column < bitmap.width; ++column) {
                // Mono bitmaps pack eight pixels to a byte, highest bit first: column 10 is bit 5
                // of byte 1.
                const double cover = mono ? ((line[column / 8] >> (7 - column % 8)) & 1) : line[column] / 255.0;
                if (cover > 0.0) {
                    plot(left + static_cast<int>(column), top + static_cast<int>(row), cover);
                }
            }
        }
    });
}

double Typeface::layout(const std::string& text, const std::function<void(unsigned, double, double)>& place) {
    // The smart pointer frees the buffer even if place throws.
    const std::unique_ptr<hb_buffer_t, decltype(&hb_buffer_destroy)> buffer(hb_buffer_create(), hb_buffer_destroy);
    hb_buffer_add_utf8(buffer.get(), text.data(), static_cast<int>(text.size()), 0, static_cast<int>(text.size()));
    // Shaping needs a direction, which is guessed from the text along with the script.
    hb_buffer_guess_segment_properties(buffer.get());
    hb_shape(font_, buffer.get(), nullptr, 0);
    unsigned count = 0;
    const hb_glyph_info_t* glyphs = hb_buffer_get_glyph_infos(buffer.get(), &count);
    const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer.get(), &count);
    // HarfBuzz counts in 1/64 pixel here, as FreeType's size does.
    double pen = 0.0;
    for (unsigned i = 0; i < count; ++i) {
        // After shaping, codepoint holds a glyph index, not a character. The offsets shift this
        // glyph alone; the pen moves by the advance, so 640 means 10 pixels.
        place(glyphs[i].codepoint, pen + positions[i].x_offset / 64.0, positions[i].y_offset / 64.0);
        pen += positions[i].x_advance / 64.0;
    }
    return pen;
}

}  // namespace zanvio
