#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "base/rgba_image.h"

namespace zanvio {

// Pictures beyond these are refused before they are decoded: a few hundred bytes can declare one
// that takes gigabytes.
inline constexpr int kMaximumPictureSide = 16384;
inline constexpr int kMaximumPicturePixels = 100'000'000;

// Decodes a PNG or JPEG file. Throws MediaError naming the file when it is not a picture,
// or is larger than the limits above.
RgbaImage loadPicture(const std::filesystem::path& path);

// Writes an RGBA PNG under a temporary name beside path, then renames it into place, so a failed
// write leaves nothing behind. Throws MediaError.
void writePng(const RgbaImage& image, const std::filesystem::path& path);

// A JPEG picture (quality 1 best .. 31 worst) in memory, full-range 4:2:0 as cameras send them.
std::vector<uint8_t> encodeJpeg(const RgbaImage& image, int quality = 3);

// Writes a JPEG the same way as a PNG.
void writeJpeg(const RgbaImage& image, const std::filesystem::path& path, int quality = 3);

}  // namespace zanvio
