/*
 * Describes camera buffers as sample layouts and converts them into landscape RGBA images. The
 * functions for raw buffers check the size, then record pointers, strides and steps without
 * copying a pixel, so the buffer must outlive the picture. landscapeBufferFromCaptured chooses a
 * centred upright strip and runs turnLeft with the reader that suits the samples. The readers
 * check no bounds themselves; for raw buffers the checks made beforehand keep them inside the
 * data.
 */
#include "camera/captured_picture.h"

#include <algorithm>

namespace zanvio {
namespace {

uint8_t clampByte(int value) {
    return static_cast<uint8_t>(std::clamp(value, 0, 255));
}

// Reads one pixel of a Y'CbCr picture as RGB, in 8.8 fixed point.
struct YuvReader {
    const YuvSamples& samples;

    void read(int column, int row, uint8_t* rgba) const {
        const int y = samples.luma[row * samples.lumaStride + column * samples.lumaStep];
        // The shifts lead a pixel to the chroma sample it shares with its neighbours: with both at
        // 1, column 4 of row 2 and column 5 of row 3 both use sample 2 of chroma row 1.
        const int chroma = (row >> samples.chromaShiftY) * samples.chromaStride +
                           (column >> samples.chromaShiftX) * samples.chromaStep;
        const int cb = samples.blue[chroma] - 128;
        const int cr = samples.red[chroma] - 128;
        if (samples.fullRange) {
            // The factors are in 256ths, and the added 128 is one half, so the shift rounds to
            // nearest. Luma 100 with cr 50 gives 25728 + 17950 = 43678, which becomes red 170.
            const int scaled = 256 * y + 128;
            rgba[0] = clampByte((scaled + 359 * cr) >> 8);
            rgba[1] = clampByte((scaled - 88 * cb - 183 * cr) >> 8);
            rgba[2] = clampByte((scaled + 454 * cb) >> 8);
        } else {
            // Luma runs from 16 to 235 here and is stretched to the full byte: 16 gives 128 >> 8 =
            // 0, and 235 gives 65390 >> 8 = 255. Values outside that range overshoot, which
            // clampByte catches.
            const int scaled = 298 * (y - 16) + 128;
            rgba[0] = clampByte((scaled + 409 * cr) >> 8);
            rgba[1] = clampByte((scaled - 100 * cb - 208 * cr) >> 8);
            rgba[2] = clampByte((scaled + 516 * cb) >> 8);
        }
        rgba[3] = 255;
    }
};

struct RgbReader {
    const RgbSamples& samples;

    void read(int column, int row, uint8_t* rgba) const {
        const uint8_t* pixel = samples.pixels + row * samples.stride + column * samples.step;
        rgba[0] = pixel[samples.redOffset];
        rgba[1] = pixel[samples.greenOffset];
        rgba[2] = pixel[samples.blueOffset];
        rgba[3] = 255;
    }
};

// A template, so the sample format is chosen once a picture and not once a pixel. The landscape
// must already be as wide as the picture is high and have cropWidth rows, since the loops take
// their limits from it.
template <class Reader>
void turnLeft(const Reader& reader, int left, int cropWidth, RgbaImage& landscape) {
    // Landscape pixel (i, j) shows picture pixel (left + cropWidth - 1 - j, i). Walked in square
    // tiles, so the column-wise reads of the picture stay in the cache.
    constexpr int kTile = 32;
    const int width = landscape.width;
    const int height = landscape.height;
    uint8_t* const target = landscape.pixels.data();
    for (int tileJ = 0; tileJ < height; tileJ += kTile) {
        const int endJ = std::min(tileJ + kTile, height);
        for (int tileI = 0; tileI < width; tileI += kTile) {
            const int endI = std::min(tileI + kTile, width);
            for (int j = tileJ; j < endJ; ++j) {
                // The right edge of the strip becomes the top row: with left 438 and cropWidth
                // 404, row 0 shows column 841 and row 403 shows column 438.
                const int column = left + cropWidth - 1 - j;
                uint8_t* row = target + static_cast<size_t>(j) * width * 4;
                for (int i = tileI; i < endI; ++i) {
                    reader.read(column, i, row + static_cast<size_t>(i) * 4);
                }
            }
        }
    }
}

// Whether rows of rowBytes at the stride, and extra bytes after them, lie in the data.
bool fits(std::span<const uint8_t> data, int width, int height, int stride, int rowBytes, int64_t extra) {
    // A stride of zero or less fails here as well, because rowBytes is positive for a positive
    // width.
    if (width <= 0 || height <= 0 || stride < rowBytes) {
        return false;
    }
    // Multiplied in 64 bits, so a large stride and height cannot overflow into a small number that
    // passes. The last row counts with its full stride, padding included.
    return static_cast<int64_t>(stride) * height + extra <= static_cast<int64_t>(data.size());
}

}  // namespace

std::optional<CapturedPicture> yuy2Picture(std::span<const uint8_t> data, int width, int height, int stride) {
    if (!fits(data, width, height, stride, (width + 1) / 2 * 4, 0)) {
        return std::nullopt;
    }
    YuvSamples samples;
    samples.luma = data.data();
    samples.lumaStride = stride;
    // The bytes run Y, Cb, Y, Cr, so luma is every second byte and each group of four holds one
    // chroma pair for two pixels: pixels 2 and 3 take theirs from bytes 5 and 7.
    samples.lumaStep = 2;
    samples.blue = data.data() + 1;
    samples.red = data.data() + 3;
    samples.chromaStride = stride;
    samples.chromaStep = 4;
    // Every row carries its own chroma, so rows do not share it.
    samples.chromaShiftY = 0;
    return CapturedPicture{width, height, samples};
}

std::optional<CapturedPicture> nv12Picture(std::span<const uint8_t> data, int width, int height, int stride) {
    // Chroma has one row for two picture rows, rounded up, at the same stride as luma: a height of
    // 5 needs 3 rows.
    const int64_t chroma = static_cast<int64_t>(stride) * ((height + 1) / 2);
    // A chroma row holds whole Cb and Cr pairs, so a width of 5 needs a stride of at least 6.
    if (!fits(data, width, height, stride, (width + 1) / 2 * 2, chroma)) {
        return std::nullopt;
    }
    YuvSamples samples;
    samples.luma = data.data();
    samples.lumaStride = stride;
    samples.blue = data.data() + static_cast<size_t>(stride) * height;
    samples.red = samples.blue + 1;
    samples.chromaStride = stride;
    samples.chromaStep = 2;
    return CapturedPicture{width, height, samples};
}

std::optional<CapturedPicture> i420Picture(std::span<const uint8_t> data, int width, int height, int stride) {
    const int chromaStride = stride / 2;
    const int64_t chromaPlane = static_cast<int64_t>(chromaStride) * ((height + 1) / 2);
    // The chroma rows are checked separately, since fits compares only the luma row with the
    // stride. The extra bytes are the two chroma planes, blue first and red right behind it.
    if (chromaStride < (width + 1) / 2 || !fits(data, width, height, stride, width, 2 * chromaPlane)) {
        return std::nullopt;
    }
    YuvSamples samples;
    samples.luma = data.data();
    samples.lumaStride = stride;
    samples.chromaStride = chromaStride;
    samples.blue = data.data() + static_cast<size_t>(stride) * height;
    samples.red = samples.blue + chromaPlane;
    return CapturedPicture{width, height, samples};
}

std::optional<CapturedPicture> rgbPicture(std::span<const uint8_t> data, int width, int height, int stride,
                                          RgbOrder order) {
    const int step = order == RgbOrder::rgb24 || order == RgbOrder::bgr24 ? 3 : 4;
    if (!fits(data, width, height, stride, width * step, 0)) {
        return std::nullopt;
    }
    RgbSamples samples;
    samples.pixels = data.data();
    samples.stride = stride;
    samples.step = step;
    // Only red and blue trade places between the two orders.
    const bool blueFirst = order == RgbOrder::bgr24 || order == RgbOrder::bgrx;
    samples.redOffset = blueFirst ? 2 : 0;
    samples.blueOffset = blueFirst ? 0 : 2;
    return CapturedPicture{width, height, samples};
}

CapturedPicture capturedFromDecoded(const DecodedYuvPlanes& planes) {
    YuvSamples samples;
    samples.luma = planes.luma;
    samples.lumaStride = planes.lumaStride;
    samples.blue = planes.blue;
    samples.red = planes.red;
    samples.chromaStride = planes.chromaStride;
    samples.chromaStep = planes.chromaStep;
    // How many pixels share a chroma sample differs from one JPEG to another, so the shifts come
    // with the planes.
    samples.chromaShiftX = planes.chromaShiftX;
    samples.chromaShiftY = planes.chromaShiftY;
    samples.fullRange = planes.fullRange;
    return {planes.width, planes.height, samples};
}

// Keeps a centred strip about 9 wide to 16 high, or the whole width of a picture narrower than
// that. For 1280x720, 720 * 9 / 16 = 405 is made even, 404, and starts at column 438, giving a
// landscape of 720x404.
void landscapeBufferFromCaptured(const CapturedPicture& picture, RgbaImage& landscape) {
    // An even left edge keeps every pixel with its own chroma pair.
    const int cropWidth = std::max(1, std::min(picture.width, (picture.height * 9 / 16) & ~1));
    const int left = ((picture.width - cropWidth) / 2) & ~1;
    // An image of the right size is used again without clearing, as turnLeft writes every pixel of
    // it.
    if (landscape.width != picture.height || landscape.height != cropWidth) {
        landscape = RgbaImage(picture.height, cropWidth);
    }
    if (const auto* rgb = std::get_if<RgbSamples>(&picture.samples)) {
        turnLeft(RgbReader{*rgb}, left, cropWidth, landscape);
    } else {
        turnLeft(YuvReader{std::get<YuvSamples>(picture.samples)}, left, cropWidth, landscape);
    }
}

}  // namespace zanvio
