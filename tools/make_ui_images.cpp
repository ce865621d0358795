// Draws the application's interface images at 3x: line icons for light screens, white controls
// for use over video, the empty-library and camera-permission illustrations, the sibling
// product's badge, and the application icon (256 x 256 pixels).
//
// usage: make_ui_images OUTPUT_FOLDER [FONT.ttf]   (default: Quicksand Bold, for the badge's word)
#include <cstdio>
#include <exception>
#include <filesystem>
#include <numbers>
#include <string>
#include <vector>

#include "media/picture_file.h"
#include "media/typeface.h"
#include "tools/app_icon.h"
#include "tools/canvas.h"
#include "tools/layer.h"
#include "tools/palette.h"
#include "tools/mask.h"

namespace {

using namespace zanvio::tools;
namespace fs = std::filesystem;

constexpr const char* kDefaultFont = "/usr/share/fonts/truetype/quicksand/Quicksand-Bold.ttf";
constexpr double kScale = 3.0;
constexpr double kPi = std::numbers::pi;


// Line icons share one pen: 2 points wide, round ends and joins, on a 24-point square.
constexpr double kIconSize = 24;
constexpr double kPen = 1.0;

Polyline line(std::vector<Point> points) { return Polyline{std::move(points), kPen}; }

// A four-pointed glint, the sign of a camera flash.
Polygon sparkle(Point centre, double radius, double waist = 0.3) {
    std::vector<Point> corners;
    for (int i = 0; i < 8; ++i) {
        const double angle = -kPi / 2 + i * kPi / 4;
        const double r = i % 2 == 0 ? radius : radius * waist;
        corners.push_back(centre + Point{std::cos(angle), std::sin(angle)} * r);
    }
    return Polygon{corners};
}

struct LineIcon {
    const char* name;
    Union strokes;
};

std::vector<LineIcon> lineIcons() {
    const Point middle{12, 12};
    return {
        {"ic_home",
         {{line({{3, 11}, {12, 3.5}, {21, 11}}), line({{5.5, 9.5}, {5.5, 20}, {18.5, 20}, {18.5, 9.5}}),
           line({{10, 20}, {10, 14.5}, {14, 14.5}, {14, 20}})}}},
        {"ic_back", {{line({{15, 5}, {8, 12}, {15, 19}})}}},
        {"ic_settings", {{Outline<Polygon>{gear(middle, 9.5, 7.0, 8), kPen}, Arc{middle, 3, 0, kTau, kPen}}}},
        {"ic_share",
         {{line({{9, 9.5}, {6, 9.5}, {6, 20.5}, {18, 20.5}, {18, 9.5}, {15, 9.5}}), line({{12, 3.5}, {12, 14.5}}),
           line({{8.5, 7}, {12, 3.5}, {15.5, 7}})}}},
        {"ic_download",
         {{line({{12, 3.5}, {12, 14.5}}), line({{7.5, 10}, {12, 14.5}, {16.5, 10}}),
           line({{4, 15}, {4, 20}, {20, 20}, {20, 15}})}}},
        {"ic_delete",
         {{line({{4, 6.5}, {20, 6.5}}), line({{9.5, 6.5}, {9.5, 3.5}, {14.5, 3.5}, {14.5, 6.5}}),
           line({{6.2, 6.5}, {7.2, 20.5}, {16.8, 20.5}, {17.8, 6.5}}), line({{10, 10.5}, {10, 16.5}}),
           line({{14, 10.5}, {14, 16.5}})}}},
        {"ic_close", {{line({{6, 6}, {18, 18}}), line({{18, 6}, {6, 18}})}}},
        {"ic_done", {{line({{4.5, 12.5}, {9.5, 17.5}, {19.5, 6.5}})}}},
        {"ic_watermark",
         {{Outline<Box>{Box{middle, 9, 9, 0, 4}, kPen}, line({{7.5, 8.5}, {9.7, 15.5}, {12, 10.5}, {14.3, 15.5}, {16.5, 8.5}})}}},
        {"ic_camera",
         {{Outline<Box>{Box{{12, 13.5}, 9, 6.5, 0, 2.5}, kPen}, line({{8.5, 7}, {10, 4.5}, {14, 4.5}, {15.5, 7}}),
           Arc{{12, 13.5}, 3.3, 0, kTau, kPen}}}},
    };
}

void writeLineIcons(const fs::path& folder) {
    for (const LineIcon& icon : lineIcons()) {
        Layer layer(kIconSize, kIconSize, kScale);
        layer.paint(icon.strokes, kInk);
        zanvio::writePng(layer.toRgba(), folder / (std::string(icon.name) + ".png"));
    }
}

// Video controls: white marks on a translucent dark disc, readable over any frame.
void writeVideoControls(const fs::path& folder) {
    constexpr double kSize = 44;
    const Point centre{kSize / 2, kSize / 2};
    const auto control = [&](const char* name, const auto& mark) {
        Layer layer(kSize, kSize, kScale);
        layer.paint(Disc{centre, kSize / 2}, kInk, 0.45);
        layer.paint(mark, kWhite);
        zanvio::writePng(layer.toRgba(), folder / (std::string(name) + ".png"));
    };
    // The triangle sits a little right of centre so that it looks centred.
    control("ic_play", Grown<Polygon>{Polygon{{{18.2, 14.6}, {18.2, 29.4}, {30.6, 22}}}, 1.6});
    control("ic_pause", Union{{Box{{17.5, 22}, 2.6, 8, 0, 1.4}, Box{{26.5, 22}, 2.6, 8, 0, 1.4}}});
    // A counter-clockwise ring with its head at the top, pointing into the gap.
    control("ic_replay", Union{{Arc{centre, 9, -kPi / 2, kTau * 0.8, 1.6},
                                Grown<Polygon>{Polygon{{{17.2, 13}, {22.8, 9}, {22.8, 17}}}, 0.7}}});
}

// An empty film strip waiting for its first movie, with one smiling frame.
void writeEmptyLibrary(const fs::path& folder) {
    Layer layer(220, 160, kScale);
    const Point centre{110, 78};
    const double tilt = -0.1;
    const auto local = [&](double x, double y) { return centre + rotate(Point{x, y}, tilt); };

    layer.paint(Ellipse{{110, 80}, 92, 66}, kBorder, 0.45);
    layer.paintSoft(Ellipse{{110, 130}, 74, 5}, kInk, 0.12, 6);

    layer.paint(Box{centre, 86, 31, tilt, 7}, kInk);
    for (double x = -78; x <= 78; x += 12) {
        for (const double y : {-25.0, 25.0}) {
            layer.erase(Box{local(x, y), 3, 2.2, tilt, 1.2});
        }
    }
    for (const double x : {-56.0, 56.0}) {
        layer.paint(Box{local(x, 0), 24, 17, tilt, 3}, kBorder);
        // A faint dashed line says "nothing here yet".
        for (double dx = -12; dx <= 12; dx += 8) {
            layer.paint(Capsule{local(x + dx - 2, 0), local(x + dx + 2, 0), 1.1}, kPaper);
        }
    }
    layer.paint(Box{local(0, 0), 24, 17, tilt, 3}, kOrange);
    for (const double side : {-1.0, 1.0}) {
        layer.paint(Disc{local(side * 7, -4.5), 2.6}, kInk);
    }
    layer.paint(Arc{local(0, -3), 9, 0.35 + tilt, kPi - 0.7, 1.5}, kInk);

    layer.paint(Grown<Polygon>{sparkle({30, 28}, 9), 0.4}, kOrange);
    layer.paint(Grown<Polygon>{sparkle({193, 36}, 6), 0.3}, kOrange);
    layer.paint(Grown<Polygon>{sparkle({186, 128}, 5), 0.3}, kOrange, 0.7);
    layer.paint(Disc{{22, 108}, 3}, kBorder);
    layer.paint(Disc{{176, 14}, 2.2}, kBorder);
    zanvio::writePng(layer.toRgba(), folder / "img_empty_library.png");
}

// A camera asking for access: orange body, dark lens, and a small padlock badge.
void writeCameraPermission(const fs::path& folder) {
    Layer layer(120, 120, kScale);
    layer.paint(Disc{{60, 60}, 56}, kBorder, 0.55);

    layer.paint(Box{{44, 36}, 12, 7, 0, 4}, kInk);
    layer.paint(Box{{58, 64}, 38, 26, 0, 10}, kOrange);
    layer.paint(Disc{{85, 49}, 3.5}, kPaper);
    layer.paint(Disc{{58, 66}, 18}, kPaper);
    layer.paint(Disc{{58, 66}, 14.5}, kInk);
    layer.paint(Disc{{58, 66}, 8}, hex(0x3A3A40));
    layer.paint(Disc{{53, 60.5}, 3.4}, kWhite, 0.9);

    const Point badge{92, 91};
    layer.paint(Disc{badge, 18}, kPaper);
    layer.paint(Outline<Disc>{Disc{badge, 18}, 1}, kBorder);
    layer.paint(Union{{Arc{badge + Point{0, -3}, 5.2, kPi, kPi, 1.7}, Capsule{badge + Point{-5.2, -3}, badge + Point{-5.2, 0}, 1.7},
                       Capsule{badge + Point{5.2, -3}, badge + Point{5.2, 0}, 1.7}}},
                kInk);
    layer.paint(Box{badge + Point{0, 5}, 8.5, 6.5, 0, 2}, kInk);
    layer.paint(Union{{Disc{badge + Point{0, 4}, 1.8}, Capsule{badge + Point{0, 4}, badge + Point{0, 7.5}, 0.9}}}, kOrange);
    zanvio::writePng(layer.toRgba(), folder / "img_camera_permission.png");
}

// The sibling photo-booth product's badge: a dark pill, a flash glint and its name.
void writePrankletPromo(const fs::path& folder, const fs::path& font) {
    constexpr double kWidth = 160, kHeight = 48;
    Layer layer(kWidth, kHeight, kScale);
    layer.paint(Box{{kWidth / 2, kHeight / 2}, kWidth / 2 - 0.5, kHeight / 2 - 0.5, 0, kHeight / 2 - 0.5}, kInk);
    layer.paint(Disc{{24, 24}, 16}, kOrange);
    layer.paint(Grown<Polygon>{sparkle({23, 25}, 10, 0.28), 0.3}, kWhite);
    layer.paint(Grown<Polygon>{sparkle({32, 15}, 3.6, 0.3), 0.15}, kWhite);

    const int pixelSize = static_cast<int>(22 * kScale);
    zanvio::Typeface type(font, pixelSize);
    Mask mask(layer.pixelWidth(), layer.pixelHeight());
    const std::string word = "Pranklet";
    const double textLeft = 46 * kScale, textRight = (kWidth - 14) * kScale;
    // Capitals stand about 0.7 of the size above the baseline; centre them on the pill.
    const double baseline = (kHeight / 2) * kScale + pixelSize * 0.35;
    drawText(mask, type, word, textLeft + (textRight - textLeft - type.advanceWidth(word)) / 2, baseline);
    layer.paint(mask, kWhite);
    zanvio::writePng(layer.toRgba(), folder / "img_pranklet_promo.png");
}

void writeAppIcon(const fs::path& folder) {
    zanvio::writePng(app_icon::draw(1.0).toRgba(), folder / "zanvio-app.png");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: make_ui_images OUTPUT_FOLDER [FONT.ttf]\n");
        return 2;
    }
    const fs::path folder = argv[1];
    const fs::path font = argc == 3 ? argv[2] : kDefaultFont;
    try {
        fs::create_directories(folder);
        writeLineIcons(folder);
        writeVideoControls(folder);
        writeEmptyLibrary(folder);
        writeCameraPermission(folder);
        writePrankletPromo(folder, font);
        writeAppIcon(folder);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "make_ui_images: %s\n", error.what());
        return 1;
    }
    return 0;
}
