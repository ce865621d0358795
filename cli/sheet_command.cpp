/*
 * Draws a contact sheet: one picture rendered through each distortion of the catalogue, laid out
 * in a labelled grid and written as a single PNG. The picture is scaled to twice the tile size,
 * turned into a camera buffer for the chosen rotation, then rendered and averaged down once per
 * distortion. An empty catalogue stops the command, but a missing filter class or an empty frame
 * leaves just that tile blank, with its label still drawn.
 */
#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "base/shown_text.h"
#include "cli/arguments.h"
#include "cli/commands.h"
#include "cli/sheet_font.h"
#include "effects/effects_manager.h"
#include "gpu/rotation.h"
#include "gpu/still_render.h"
#include "media/picture_file.h"

namespace zanvio::cli {
namespace {

constexpr int kTileWidth = 180;
constexpr int kTileHeight = 320;
constexpr int kRenderScale = 2;  // render larger, then average down, so tiles are not aliased
constexpr int kColumns = 10;
constexpr int kGap = 8;
constexpr int kLabelHeight = kGlyphHeight + 8;
constexpr uint8_t kBackground = 40;

// Lays a tile over the sheet background, its transparent parts showing the background.
void placeTile(RgbaImage& sheet, const RgbaImage& tile, int left, int top) {
    for (int j = 0; j < std::min(tile.height, kTileHeight); ++j) {
        for (int i = 0; i < std::min(tile.width, kTileWidth); ++i) {
            const uint8_t* from = tile.pixel(i, j);
            uint8_t* to = sheet.pixel(left + i, top + j);
            for (int c = 0; c < 3; ++c) {
                // Colour is weighted by alpha here, so the tile must not be premultiplied. A value
                // of 200 at alpha 128 gives (200 * 128 + 40 * 127) / 255 = 120. The sheet's own
                // alpha stays 255.
                to[c] = static_cast<uint8_t>((from[c] * from[3] + kBackground * (255 - from[3])) / 255);
            }
        }
    }
}

}  // namespace

int runSheet(const std::vector<std::string>& words) {
    const Arguments arguments(words, {"--in", "--out", "--rotation"}, {"--back"});
    // The flag only picks the default; an explicit --rotation overrides it.
    const int camera = arguments.flag("--back") ? kRotateRight : kRotateRightFlipVertical;
    const int rotation = arguments.number("--rotation", 0, 7).value_or(camera);
    const std::filesystem::path input = arguments.requiredFile("--in", FileUse::read);
    const std::filesystem::path output = arguments.requiredFile("--out", FileUse::write);

    const auto& distortions = EffectsManager::instance().distortions();
    if (distortions.empty()) {
        throw std::runtime_error("the catalogue lists no distortion");
    }
    const RgbaImage upright = resizeAveraging(loadPicture(input), kTileWidth * kRenderScale, kTileHeight * kRenderScale);
    // The buffer is made for the same rotation that renderStill gets below, so the two must change
    // together.
    const RgbaImage buffer = cameraBufferFor(upright, rotation);

    const int count = static_cast<int>(distortions.size());
    // Rounds up, so 23 distortions take (23 + 9) / 10 = 3 rows.
    const int rows = (count + kColumns - 1) / kColumns;
    const int cellWidth = kTileWidth + kGap;
    const int cellHeight = kTileHeight + kLabelHeight + kGap;
    // Cells carry their gap on the right and below; the extra gap is the left and top margin.
    RgbaImage sheet(kColumns * cellWidth + kGap, rows * cellHeight + kGap);
    for (size_t n = 0; n < sheet.pixels.size(); n += 4) {
        std::fill_n(sheet.pixels.begin() + static_cast<long>(n), 3, kBackground);
        sheet.pixels[n + 3] = 255;
    }
    for (int index = 0; index < count; ++index) {
        const std::string& className = distortions[static_cast<size_t>(index)]->className;
        // Index 23 is column 3 of row 2: left is 8 + 3 * 188 = 572 and top is 8 + 2 * 343 = 694.
        const int left = kGap + index % kColumns * cellWidth;
        const int top = kGap + index / kColumns * cellHeight;
        const auto filter = EffectsManager::getGPUFilterClassInstance(className);
        if (filter) {
            const RgbaImage frame = renderStill(buffer, filter, rotation);
            if (!frame.empty()) {
                placeTile(sheet, resizeAveraging(frame, frame.width / kRenderScale, frame.height / kRenderScale), left, top);
            }
        } else {
            std::fprintf(stderr, "zanvio sheet: no filter class '%s'\n", shownText(className).c_str());
        }
        // A name wider than the tile starts at the tile's left edge instead of left of it.
        const int labelLeft = left + std::max(0, (kTileWidth - textWidth(className, 1)) / 2);
        drawText(sheet, labelLeft, top + kTileHeight + 4, className, 1, {230, 230, 230});
    }
    writePng(sheet, output);
    std::printf("%d distortions, rotation %d: %s\n", count, rotation, shownText(output.string()).c_str());
    return 0;
}

}  // namespace zanvio::cli
