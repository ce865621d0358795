// Draws the brand pictures: the end card shown after every finished movie ("watermarkImage",
// stretched over the whole portrait frame) with the Zanvio wordmark, and the placeholder tile
// the pickers show before a preview is ready ("filter_placeholder").
//
// usage: make_brand_pictures OUTPUT_FOLDER [FONT.ttf]   (default: DejaVu Sans Bold)
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

#include "media/picture_file.h"
#include "media/typeface.h"
#include "tools/canvas.h"
#include "tools/mask.h"

namespace {

using namespace zanvio::tools;
namespace fs = std::filesystem;

constexpr const char* kDefaultFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
const Rgb kOrange{0.96, 0.52, 0.18};

// The brand mark: an orange smiling face in a circle.
void drawMark(Canvas& canvas, Point centre, double radius) {
    canvas.glow(Disc{centre, radius}, kOrange * 0.05, radius * 0.5);
    canvas.paint(Disc{centre, radius}, kOrange);
    canvas.paint(Disc{centre + Point{-0.3, -0.35} * radius, radius * 0.55}, Rgb{1.0, 0.64, 0.32}, 0.3);
    const Rgb ink{0.22, 0.12, 0.2};
    for (const double side : {-1.0, 1.0}) {
        canvas.paint(Ellipse{centre + Point{side * 0.3 * radius, -0.18 * radius}, radius * 0.09, radius * 0.14}, ink);
    }
    for (int k = 0; k < 8; ++k) {
        const double a0 = 0.2 * std::numbers::pi + k * 0.6 * std::numbers::pi / 8, a1 = a0 + 0.6 * std::numbers::pi / 8;
        canvas.paint(Capsule{centre + Point{std::cos(a0), std::sin(a0)} * (radius * 0.52),
                             centre + Point{std::cos(a1), std::sin(a1)} * (radius * 0.52), radius * 0.07},
                     ink);
    }
}

void drawText(Canvas& canvas, zanvio::Typeface& type, const std::string& text, double centreX, double baseline, Rgb colour,
              double shadow) {
    Mask mask(canvas.width(), canvas.height());
    drawText(mask, type, text, centreX - type.advanceWidth(text) / 2, baseline);
    if (shadow > 0) {
        mask.blurred(6).paintOnto(canvas, Rgb{0.02, 0.0, 0.06}, shadow);
    }
    mask.paintOnto(canvas, colour, 1.0);
}

// The end card: deep violet night with a warm glow, the mark and the wordmark.
void writeEndCard(const fs::path& font, const fs::path& path) {
    constexpr int kWidth = 720, kHeight = 1280;
    Canvas canvas(kWidth, kHeight);
    canvas.shade([](double u, double v, int, int) {
        const Rgb top{0.16, 0.07, 0.28}, bottom{0.05, 0.03, 0.12};
        const double glow = std::exp(-std::pow(std::hypot(u - 0.5, (v - 0.45) * 0.6) / 0.32, 2.0));
        return mix(top, bottom, v) + Rgb{0.55, 0.22, 0.2} * (0.35 * glow);
    });
    Random random(7);
    for (int i = 0; i < 40; ++i) {
        canvas.paint(Disc{{random.range(0, kWidth), random.range(0, kHeight)}, random.range(0.8, 2.2)}, Rgb{1, 0.9, 0.95},
                     random.range(0.2, 0.6));
    }
    drawMark(canvas, {kWidth / 2.0, kHeight * 0.355}, 92);
    zanvio::Typeface large(font, 150);
    drawText(canvas, large, "Zanvio", kWidth / 2.0, kHeight * 0.585, Rgb{1, 1, 1}, 0.8);
    zanvio::Typeface small(font, 34);
    drawText(canvas, small, "made with", kWidth / 2.0, kHeight * 0.495, Rgb{1.0, 0.78, 0.6}, 0.6);
    canvas.paint(Capsule{{kWidth * 0.38, kHeight * 0.62}, {kWidth * 0.62, kHeight * 0.62}, 3}, kOrange);
    zanvio::writePng(canvas.toRgba(), path);
}

// The picker placeholder: a soft tile with three overlapping colour discs, the sign of a filter.
void writePlaceholder(const fs::path& path) {
    constexpr int kSize = 256;
    Canvas canvas(kSize, kSize);
    canvas.shade([](double u, double v, int, int) { return mix(Rgb{0.93, 0.92, 0.95}, Rgb{0.82, 0.81, 0.86}, (u + v) / 2); });
    const Point centre{kSize / 2.0, kSize / 2.0 + 6};
    const Rgb colours[] = {{0.98, 0.45, 0.45}, {0.45, 0.8, 0.55}, {0.45, 0.6, 0.98}};
    for (int i = 0; i < 3; ++i) {
        const double angle = -std::numbers::pi / 2 + i * kTau / 3;
        canvas.paint(Disc{centre + Point{std::cos(angle), std::sin(angle)} * 30.0, 48}, colours[i], 0.55);
    }
    zanvio::writePng(canvas.toRgba(), path);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: make_brand_pictures OUTPUT_FOLDER [FONT.ttf]\n");
        return 2;
    }
    const fs::path folder = argv[1];
    const fs::path font = argc == 3 ? argv[2] : kDefaultFont;
    try {
        writeEndCard(font, folder / "watermarkImage.png");
        writePlaceholder(folder / "filter_placeholder.png");
    } catch (const std::exception& error) {
        std::fprintf(stderr, "make_brand_pictures: %s\n", error.what());
        return 1;
    }
    return 0;
}
