#include "media/rgba_to_yuv.h"

namespace zanvio {
namespace {

// BT.601 studio-range weights, scaled by 65536: luma spans 16 to 235, chroma 16 to 240 around 128.
constexpr int32_t kLumaRed = 16829, kLumaGreen = 33039, kLumaBlue = 6416;
constexpr int32_t kBlueRed = -9714, kBlueGreen = -19070, kBlueBlue = 28784;
constexpr int32_t kRedRed = 28784, kRedGreen = -24103, kRedBlue = -4681;

uint8_t luma(const uint8_t* pixel) {
    return static_cast<uint8_t>((kLumaRed * pixel[0] + kLumaGreen * pixel[1] + kLumaBlue * pixel[2] + (16 << 16) + (1 << 15)) >> 16);
}

// Chroma from the sums of four pixels' channels: the extra factor of four is shifted out too.
uint8_t chroma(int32_t red, int32_t green, int32_t blue, int32_t weightRed, int32_t weightGreen, int32_t weightBlue) {
    return static_cast<uint8_t>((weightRed * red + weightGreen * green + weightBlue * blue + (128 << 18) + (1 << 17)) >> 18);
}

}  // namespace

void convertRgbaToYuv420(const RgbaImage& picture, const Yuv420Planes& planes) {
    // Held in locals: the byte stores below could alias the picture's fields, which would keep the
    // compiler from knowing the loops' lengths, and so from vectorising them.
    const int width = picture.width;
    const int height = picture.height;
    const auto rowBytes = static_cast<size_t>(width) * 4;
    const uint8_t* const pixels = picture.pixels.data();
    for (int y = 0; y < height; y += 2) {
        const uint8_t* top = pixels + static_cast<size_t>(y) * rowBytes;
        const uint8_t* bottom = top + rowBytes;
        uint8_t* lumaTop = planes.luma + static_cast<ptrdiff_t>(y) * planes.lumaStride;
        uint8_t* lumaBottom = lumaTop + planes.lumaStride;
        for (int x = 0; x < width; ++x) {
            lumaTop[x] = luma(top + 4 * x);
        }
        for (int x = 0; x < width; ++x) {
            lumaBottom[x] = luma(bottom + 4 * x);
        }
        uint8_t* blue = planes.blue + static_cast<ptrdiff_t>(y / 2) * planes.blueStride;
        uint8_t* red = planes.red + static_cast<ptrdiff_t>(y / 2) * planes.redStride;
        for (int x = 0; x < width / 2; ++x) {
            const uint8_t* a = top + 8 * x;
            const uint8_t* b = bottom + 8 * x;
            const int32_t r = a[0] + a[4] + b[0] + b[4];
            const int32_t g = a[1] + a[5] + b[1] + b[5];
            const int32_t bl = a[2] + a[6] + b[2] + b[6];
            blue[x] = chroma(r, g, bl, kBlueRed, kBlueGreen, kBlueBlue);
            red[x] = chroma(r, g, bl, kRedRed, kRedGreen, kRedBlue);
        }
    }
}

}  // namespace zanvio
