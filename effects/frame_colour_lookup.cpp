/*
 * Sends the colours of 4:2:0 frames through a 64-step colour cube and remembers each result. The
 * constructor unpacks the picture's tiles into cube_ and reserves a table with a slot for every
 * combination of luma, Cb and Cr. apply walks the frame in 2x2 blocks and asks answer for each
 * pixel, which calls workOut only for a slot still at zero. The table is filled without a lock, so
 * an object must not be used by two threads at once.
 */
#include "effects/frame_colour_lookup.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "media/media_error.h"
#include "media/rgba_to_yuv.h"

namespace zanvio {
namespace {

constexpr int kTilesAcross = 8;
// Three 8-bit values make 2^24 colours, so at four bytes each the table spans 64 MiB of address
// space.
constexpr size_t kColours = size_t{1} << 24;
constexpr uint32_t kChromaField = 0xfff;

}  // namespace

FrameColourLookup::FrameColourLookup(const RgbaImage& lookupPicture) {
    if (lookupPicture.width != kSteps * kTilesAcross || lookupPicture.height != kSteps * kTilesAcross) {
        throw MediaError("a lookup picture must be 512x512");
    }
    for (int blue = 0; blue < kSteps; ++blue) {
        for (int green = 0; green < kSteps; ++green) {
            for (int red = 0; red < kSteps; ++red) {
                // Blue 10 is the tile in column 2 of row 1, so its pixels start at column 128 and
                // row 64 of the picture.
                const uint8_t* pixel = lookupPicture.pixel(blue % kTilesAcross * kSteps + red, blue / kTilesAcross * kSteps + green);
                // Blue varies slowest and red fastest; workOut must index the cube in the same
                // order.
                auto& entry = cube_[(static_cast<size_t>(blue) * kSteps + green) * kSteps + red];
                for (int c = 0; c < 3; ++c) {
                    entry[c] = pixel[c];
                }
            }
        }
    }
    // The zeroes are the marks that answer tests for, so the memory must come cleared. It is
    // released with std::free, as calloc requires.
    answers_.reset(static_cast<uint32_t*>(std::calloc(kColours, sizeof(uint32_t))));
    if (!answers_) {
        throw std::bad_alloc();
    }
}

uint32_t FrameColourLookup::workOut(uint32_t luma, uint32_t blue, uint32_t red) const {
    const std::array<double, 3> unclamped = bt601::rgbOf(luma, blue, red);
    std::array<int, 3> rgb{};
    for (int c = 0; c < 3; ++c) {
        // Many luma and chroma combinations lie outside RGB, and without the clamp their positions
        // would fall outside the cube.
        rgb[c] = static_cast<int>(std::lround(std::clamp(unclamped[c], 0.0, 255.0)));
    }
    // The cube's steps span 0..1 of each channel: step 63 is 1.
    int low[3];
    int high[3];
    float weight[3];
    for (int c = 0; c < 3; ++c) {
        const float position = static_cast<float>(rgb[c]) * (kSteps - 1) / 255.0f;
        // Stopping at step 62 keeps the upper neighbour inside the cube: 255 gives position 63, so
        // low is 62, high is 63 and the weight is 1. A channel at 128 gives about 31.62, so low is
        // 31 and the weight about 0.62.
        low[c] = std::min(static_cast<int>(position), kSteps - 2);
        high[c] = low[c] + 1;
        weight[c] = position - static_cast<float>(low[c]);
    }
    std::array<float, 3> sum{};
    for (int corner = 0; corner < 8; ++corner) {
        const bool r = corner & 1, g = corner & 2, b = corner & 4;
        // Each bit of corner picks the lower or upper step of one channel. The eight weights add
        // up to 1, so a flat region of the cube keeps its colour.
        const float w = (r ? weight[0] : 1 - weight[0]) * (g ? weight[1] : 1 - weight[1]) * (b ? weight[2] : 1 - weight[2]);
        const auto& entry = cube_[(static_cast<size_t>(b ? high[2] : low[2]) * kSteps + (g ? high[1] : low[1])) * kSteps +
                                  (r ? high[0] : low[0])];
        for (int c = 0; c < 3; ++c) {
            sum[c] += w * entry[c];
        }
    }
    int looked[3];
    for (int c = 0; c < 3; ++c) {
        looked[c] = static_cast<int>(std::lround(std::clamp(sum[c], 0.0f, 255.0f)));
    }
    // Chroma in quarter levels, so that four pixels' add up to their block's in sixteenths.
    const auto quarters = [&](int32_t weightRed, int32_t weightGreen, int32_t weightBlue) {
        const double chroma = 128.0 + (weightRed * looked[0] + weightGreen * looked[1] + weightBlue * looked[2]) / 65536.0;
        return static_cast<uint32_t>(std::lround(4.0 * chroma));
    };
    // Studio chroma ends at 240, or 960 in quarter levels. Four of those make 3840, still below
    // the 4096 that a 12-bit field can hold.
    return static_cast<uint32_t>(bt601::luma(looked[0], looked[1], looked[2])) << 24 |
           quarters(bt601::kRedRed, bt601::kRedGreen, bt601::kRedBlue) << 12 |
           quarters(bt601::kBlueRed, bt601::kBlueGreen, bt601::kBlueBlue);
}

uint32_t FrameColourLookup::answer(uint32_t luma, uint32_t blue, uint32_t red) {
    // A reference into the table, so that assigning to it below keeps the answer for later pixels.
    uint32_t& known = answers_[blue << 16 | red << 8 | luma];
    if (known == 0) {
        known = workOut(luma, blue, red);
    }
    return known;
}

void FrameColourLookup::apply(const Yuv420View& frame, double, Yuv420Picture& into) {
    const Yuv420Planes out = into.planes();
    const auto [width, height] = frame.size;
    // Rows are taken in pairs, so the height must be even, or the second row would lie past the
    // planes.
    for (int y = 0; y < height; y += 2) {
        const uint8_t* lumaRows[2] = {frame.luma + static_cast<ptrdiff_t>(y) * frame.lumaStride,
                                      frame.luma + static_cast<ptrdiff_t>(y + 1) * frame.lumaStride};
        uint8_t* outRows[2] = {out.luma + static_cast<ptrdiff_t>(y) * out.lumaStride,
                               out.luma + static_cast<ptrdiff_t>(y + 1) * out.lumaStride};
        const uint8_t* blue = frame.blue + static_cast<ptrdiff_t>(y / 2) * frame.blueStride;
        const uint8_t* red = frame.red + static_cast<ptrdiff_t>(y / 2) * frame.redStride;
        uint8_t* outBlue = out.blue + static_cast<ptrdiff_t>(y / 2) * out.blueStride;
        uint8_t* outRed = out.red + static_cast<ptrdiff_t>(y / 2) * out.redStride;
        for (int x = 0; x < width / 2; ++x) {
            // The four answers' chroma fields add up without carrying into each other; the lumas'
            // overflow is cut off.
            uint32_t sum = 0;
            for (int row = 0; row < 2; ++row) {
                for (int column = 2 * x; column < 2 * x + 2; ++column) {
                    const uint32_t found = answer(lumaRows[row][column], blue[x], red[x]);
                    outRows[row][column] = static_cast<uint8_t>(found >> 24);
                    sum += found;
                }
            }
            // Four neutral pixels of 512 quarter levels add up to 2048; adding 8 for rounding and
            // dividing by 16 gives 128 again.
            outBlue[x] = static_cast<uint8_t>(((sum & kChromaField) + 8) >> 4);
            outRed[x] = static_cast<uint8_t>(((sum >> 12 & kChromaField) + 8) >> 4);
        }
    }
}

}  // namespace zanvio
