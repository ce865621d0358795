#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <variant>

#include "base/rgba_image.h"
#include "media/jpeg_frame_decoder.h"

namespace zanvio {

// 8-bit Y'CbCr (BT.601) in any packing cameras use: a sample of row r and column c lies at
// plane + r * stride + c * step, chroma columns and rows shifted down by the subsampling.
struct YuvSamples {
    const uint8_t* luma = nullptr;
    int lumaStride = 0;
    int lumaStep = 1;
    const uint8_t* blue = nullptr;  // Cb
    const uint8_t* red = nullptr;   // Cr
    int chromaStride = 0;
    int chromaStep = 1;
    int chromaShiftX = 1;
    int chromaShiftY = 1;
    bool fullRange = false;  // JPEG pictures use the whole byte; video the studio range 16..235
};

// 8-bit RGB with three or four bytes a pixel, in any channel order.
struct RgbSamples {
    const uint8_t* pixels = nullptr;
    int stride = 0;
    int step = 3;
    int redOffset = 0;
    int greenOffset = 1;
    int blueOffset = 2;
};

// A picture as a camera delivered it, read in place.
struct CapturedPicture {
    int width = 0;
    int height = 0;
    std::variant<YuvSamples, RgbSamples> samples;
};

// Pictures read in place from a camera's buffer; nothing when the buffer is too short for the
// size and stride, or the size is empty.
std::optional<CapturedPicture> yuy2Picture(std::span<const uint8_t> data, int width, int height, int stride);
std::optional<CapturedPicture> nv12Picture(std::span<const uint8_t> data, int width, int height, int stride);
std::optional<CapturedPicture> i420Picture(std::span<const uint8_t> data, int width, int height, int stride);
// rgb24: R, G, B bytes; bgr24: B, G, R; rgbx/bgrx: the same with a fourth, unused byte.
enum class RgbOrder { rgb24, bgr24, rgbx, bgrx };
std::optional<CapturedPicture> rgbPicture(std::span<const uint8_t> data, int width, int height, int stride,
                                          RgbOrder order);

// A JPEG picture the decoder holds.
CapturedPicture capturedFromDecoded(const DecodedYuvPlanes& planes);

// The portrait 9:16 middle of a landscape camera picture (all of a picture narrower than that) as
// the landscape buffer a phone sensor held upright delivers, converted and turned in one pass.
// The buffer keeps its memory when the size matches.
void landscapeBufferFromCaptured(const CapturedPicture& picture, RgbaImage& landscape);

}  // namespace zanvio
