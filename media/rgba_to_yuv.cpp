/*
 * Walks the picture two rows at a time, writing two rows of luma and then one row of each chroma
 * plane from the same pixels.
 */
#include "media/rgba_to_yuv.h"

namespace zanvio {

void convertRgbaToYuv420(const RgbaImage& picture, const Yuv420Planes& planes) {
    // Held in locals: the byte stores below could alias the picture's fields, which would keep the
    // compiler from knowing the loops' lengths, and so from vectorising them.
    const int width = picture.width;
    const int height = picture.height;
    const auto rowBytes = static_cast<size_t>(width) * 4;
    const uint8_t* const pixels = picture.pixels.data();
    for (int y = 0; y < height; y += 2) {
        const uint8_t* top = pixels + static_cast<size_t>(y) * rowBytes;
        // The second row of the pair is read without a check, so the height must be even.
        const uint8_t* bottom = top + rowBytes;
        uint8_t* lumaTop = planes.luma + static_cast<ptrdiff_t>(y) * planes.lumaStride;
        uint8_t* lumaBottom = lumaTop + planes.lumaStride;
        for (int x = 0; x < width; ++x) {
            const uint8_t* pixel = top + 4 * x;
            // Black comes out as 16 and white as 235.
            lumaTop[x] = bt601::luma(pixel[0], pixel[1], pixel[2]);
        }
        for (int x = 0; x < width; ++x) {
            const uint8_t* pixel = bottom + 4 * x;
            lumaBottom[x] = bt601::luma(pixel[0], pixel[1], pixel[2]);
        }
        uint8_t* blue = planes.blue + static_cast<ptrdiff_t>(y / 2) * planes.blueStride;
        uint8_t* red = planes.red + static_cast<ptrdiff_t>(y / 2) * planes.redStride;
        for (int x = 0; x < width / 2; ++x) {
            // Each chroma sample covers two pixels of four bytes, hence the step of eight: x = 3
            // reads pixels 6 and 7 of both rows.
            const uint8_t* a = top + 8 * x;
            const uint8_t* b = bottom + 8 * x;
            // Sums are passed on undivided, so rounding happens just once. Four white pixels give
            // 1020 in each channel; the chroma weights cancel out and both samples are 128.
            const int32_t r = a[0] + a[4] + b[0] + b[4];
            const int32_t g = a[1] + a[5] + b[1] + b[5];
            const int32_t bl = a[2] + a[6] + b[2] + b[6];
            blue[x] = bt601::blueOfFour(r, g, bl);
            red[x] = bt601::redOfFour(r, g, bl);
        }
    }
}

}  // namespace zanvio
