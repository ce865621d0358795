/*
 * Turns an RGBA picture into the bytes of a camera buffer, in the format fixed at construction.
 * The pack method picks one of three static packers, which keep nothing between calls, so the
 * result depends on the format and the arguments alone. The raw packers place rows a stride apart,
 * while the JPEG one ignores the stride and returns a length that varies with the picture.
 */
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <span>

#include "base/rgba_image.h"
#include "camera/pipewire_publisher.h"
#include "media/picture_file.h"

namespace zanvio::tools {

// Packs RGBA pictures the way a camera sends them: as they are, as YUY2 (studio-range BT.601,
// each chroma pair the mean of its two pixels) or as a JPEG picture.
class PicturePacker {
public:
    explicit PicturePacker(PublishedPictureFormat format) : format_(format) {}

    // Bytes used; 0 when the buffer is too small for the picture.
    size_t pack(const RgbaImage& picture, std::span<uint8_t> buffer, int stride) const {
        switch (format_) {
            case PublishedPictureFormat::rgba: return packRgba(picture, buffer, stride);
            case PublishedPictureFormat::yuy2: return packYuy2(picture, buffer, stride);
            case PublishedPictureFormat::mjpeg: return packJpeg(picture, buffer);
        }
        return 0;
    }

private:
    static size_t packRgba(const RgbaImage& picture, std::span<uint8_t> buffer, int stride) {
        const auto rowBytes = static_cast<size_t>(picture.width) * 4;
        // Counts whole strides, the padding after the last row included; padding bytes are left as
        // they were. The stride must be at least width * 4, or rows would overlap.
        const size_t used = static_cast<size_t>(stride) * picture.height;
        if (buffer.size() < used) {
            return 0;
        }
        for (int row = 0; row < picture.height; ++row) {
            std::memcpy(buffer.data() + static_cast<size_t>(row) * stride,
                        picture.pixels.data() + static_cast<size_t>(row) * rowBytes, rowBytes);
        }
        return used;
    }

    static size_t packYuy2(const RgbaImage& picture, std::span<uint8_t> buffer, int stride) {
        const size_t used = static_cast<size_t>(stride) * picture.height;
        // Four output bytes cover two pixels and the loop reads column + 1, so an odd width is
        // refused with 0 as well.
        if (buffer.size() < used || picture.width % 2 != 0) {
            return 0;
        }
        for (int row = 0; row < picture.height; ++row) {
            uint8_t* out = buffer.data() + static_cast<size_t>(row) * stride;
            for (int column = 0; column < picture.width; column += 2) {
                const uint8_t* left = picture.pixel(column, row);
                const uint8_t* right = picture.pixel(column + 1, row);
                const double r = (left[0] + right[0]) / 2.0;
                const double g = (left[1] + right[1]) / 2.0;
                const double b = (left[2] + right[2]) / 2.0;
                // Byte order is Y, U, Y, V. A pure red pair gives 82, 90, 82, 240; a white pair
                // gives 235, 128, 235, 128.
                out[0] = luma(left);
                out[1] = toByte(128.0 - 0.148 * r - 0.291 * g + 0.439 * b);
                out[2] = luma(right);
                out[3] = toByte(128.0 + 0.439 * r - 0.368 * g - 0.071 * b);
                out += 4;
            }
        }
        return used;
    }

    static size_t packJpeg(const RgbaImage& picture, std::span<uint8_t> buffer) {
        // The size is known only after encoding, so the picture goes to a vector first and a
        // buffer that is too small stays untouched.
        const std::vector<uint8_t> jpeg = encodeJpeg(picture);
        if (jpeg.size() > buffer.size()) {
            return 0;
        }
        std::copy(jpeg.begin(), jpeg.end(), buffer.begin());
        return jpeg.size();
    }

    static uint8_t luma(const uint8_t* pixel) {
        return toByte(16.0 + 0.257 * pixel[0] + 0.504 * pixel[1] + 0.098 * pixel[2]);
    }
    // Adding 0.5 makes the truncating cast round to nearest, so 239.945 becomes 240. The clamp
    // comes first because casting an out-of-range double is undefined.
    static uint8_t toByte(double value) { return static_cast<uint8_t>(std::clamp(value + 0.5, 0.0, 255.0)); }

    PublishedPictureFormat format_;
};

}  // namespace zanvio::tools
