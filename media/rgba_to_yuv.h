#pragma once

#include <array>
#include <cstdint>

#include "base/rgba_image.h"
#include "media/yuv420.h"

namespace zanvio {

// BT.601 studio-range weights, scaled by 65536: luma spans 16 to 235, chroma 16 to 240 around 128.
namespace bt601 {
constexpr int32_t kLumaRed = 16829, kLumaGreen = 33039, kLumaBlue = 6416;
constexpr int32_t kBlueRed = -9714, kBlueGreen = -19070, kBlueBlue = 28784;
constexpr int32_t kRedRed = 28784, kRedGreen = -24103, kRedBlue = -4681;

inline uint8_t luma(int32_t red, int32_t green, int32_t blue) {
    return static_cast<uint8_t>((kLumaRed * red + kLumaGreen * green + kLumaBlue * blue + (16 << 16) + (1 << 15)) >> 16);
}

// Chroma of the mean of four pixels, from the sums of their channels: the extra factor of four
// is shifted out too.
inline uint8_t chromaOfFour(int32_t red, int32_t green, int32_t blue, int32_t weightRed, int32_t weightGreen,
                            int32_t weightBlue) {
    return static_cast<uint8_t>((weightRed * red + weightGreen * green + weightBlue * blue + (128 << 18) + (1 << 17)) >> 18);
}
inline uint8_t blueOfFour(int32_t red, int32_t green, int32_t blue) {
    return chromaOfFour(red, green, blue, kBlueRed, kBlueGreen, kBlueBlue);
}
inline uint8_t redOfFour(int32_t red, int32_t green, int32_t blue) {
    return chromaOfFour(red, green, blue, kRedRed, kRedGreen, kRedBlue);
}

// The colour of studio-range luma, Cb and Cr levels, as RGB 0..255 unclamped: what the decoder's
// conversion reads frames as.
inline std::array<double, 3> rgbOf(double luma, double blue, double red) {
    const double y = 1.164383 * (luma - 16.0);
    const double cb = blue - 128.0;
    const double cr = red - 128.0;
    return {y + 1.596027 * cr, y - 0.391762 * cb - 0.812968 * cr, y + 2.017232 * cb};
}
}  // namespace bt601

// Converts an RGBA picture of even size into studio-range BT.601 4:2:0, the colours the encoder
// tags its pictures with; each chroma sample is the mean of its 2x2 pixels. Alpha is dropped.
void convertRgbaToYuv420(const RgbaImage& picture, const Yuv420Planes& planes);

}  // namespace zanvio
