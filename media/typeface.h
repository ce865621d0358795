#pragma once

// One font file at one pixel size: lays out a line of UTF-8 text, shaped so kerning and
// ligatures apply, and rasterises it.

#include <filesystem>
#include <functional>
#include <string>

typedef struct FT_LibraryRec_* FT_Library;
typedef struct FT_FaceRec_* FT_Face;
typedef struct hb_font_t hb_font_t;

namespace zanvio {

class Typeface {
public:
    // Throws std::runtime_error when the file is no font FreeType can scale, or the size is not
    // a positive number.
    Typeface(const std::filesystem::path& file, double pixelSize);
    ~Typeface();
    Typeface(const Typeface&) = delete;
    Typeface& operator=(const Typeface&) = delete;

    // Pixels from the baseline up to the top of the line, and from one baseline to the next.
    double ascender() const;
    double lineHeight() const;

    // How far the pen moves over the line: its width as draw() lays it out.
    double advanceWidth(const std::string& text);

    // Calls plot for every pixel the line covers, coverage from 0 to 1, with the baseline
    // starting at (x, baseline). Invalid UTF-8 shows as replacement glyphs.
    using Plot = std::function<void(int x, int y, double coverage)>;
    void draw(const std::string& text, double x, double baseline, const Plot& plot);

private:
    // Shapes the line; calls place for each glyph with its pen position. Returns the advance.
    double layout(const std::string& text, const std::function<void(unsigned glyph, double x, double y)>& place);

    double pixelSize_;
    FT_Library library_ = nullptr;
    FT_Face face_ = nullptr;
    hb_font_t* font_ = nullptr;
};

}  // namespace zanvio
