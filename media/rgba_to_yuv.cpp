#include "media/rgba_to_yuv.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace zanvio {
namespace {

// One pair of rows from column first on, a pixel at a time.
void convertColumns(const uint8_t* top, const uint8_t* bottom, int first, int width, uint8_t* lumaTop,
                    uint8_t* lumaBottom, uint8_t* blue, uint8_t* red) {
    for (int x = first; x < width; ++x) {
        const uint8_t* pixel = top + 4 * x;
        lumaTop[x] = bt601::luma(pixel[0], pixel[1], pixel[2]);
    }
    for (int x = first; x < width; ++x) {
        const uint8_t* pixel = bottom + 4 * x;
        lumaBottom[x] = bt601::luma(pixel[0], pixel[1], pixel[2]);
    }
    for (int x = first / 2; x < width / 2; ++x) {
        const uint8_t* a = top + 8 * x;
        const uint8_t* b = bottom + 8 * x;
        const int32_t r = a[0] + a[4] + b[0] + b[4];
        const int32_t g = a[1] + a[5] + b[1] + b[5];
        const int32_t bl = a[2] + a[6] + b[2] + b[6];
        blue[x] = bt601::blueOfFour(r, g, bl);
        red[x] = bt601::redOfFour(r, g, bl);
    }
}

#if defined(__SSE2__)
// The same sums as the scalar code, exactly, eight pixels of each row at a time: every product
// and sum fits the 16-bit by 16-bit multiply-adds and their 32-bit results. Green's luma weight
// is over 16 bits, so it is split in two halves, one taking alpha's place.
class EightColumns {
public:
    void convert(const uint8_t* top, const uint8_t* bottom, uint8_t* lumaTop, uint8_t* lumaBottom, uint8_t* blue,
                 uint8_t* red) const {
        const Pixels upper = load(top);
        const Pixels lower = load(bottom);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(lumaTop), luma(upper));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(lumaBottom), luma(lower));
        // Channel sums of the four 2x2 blocks, two blocks a register.
        const __m128i blocks01 = blockSums(_mm_add_epi16(upper.p01, lower.p01), _mm_add_epi16(upper.p23, lower.p23));
        const __m128i blocks23 = blockSums(_mm_add_epi16(upper.p45, lower.p45), _mm_add_epi16(upper.p67, lower.p67));
        store4(blue, chroma(blocks01, blocks23, blueWeights_));
        store4(red, chroma(blocks01, blocks23, redWeights_));
    }

private:
    // Eight pixels as 16-bit channels, two pixels a register.
    struct Pixels {
        __m128i p01, p23, p45, p67;
    };

    static Pixels load(const uint8_t* row) {
        const __m128i zero = _mm_setzero_si128();
        const __m128i first = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row));
        const __m128i second = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + 16));
        return {_mm_unpacklo_epi8(first, zero), _mm_unpackhi_epi8(first, zero), _mm_unpacklo_epi8(second, zero),
                _mm_unpackhi_epi8(second, zero)};
    }

    // Adds the two 32-bit halves of each pixel's (or block's) weighted sum: four results from two
    // registers of two each.
    static __m128i pairSums(__m128i one, __m128i other) {
        const __m128 a = _mm_castsi128_ps(one);
        const __m128 b = _mm_castsi128_ps(other);
        return _mm_add_epi32(_mm_castps_si128(_mm_shuffle_ps(a, b, _MM_SHUFFLE(2, 0, 2, 0))),
                             _mm_castps_si128(_mm_shuffle_ps(a, b, _MM_SHUFFLE(3, 1, 3, 1))));
    }

    // Red, green, blue, green of each pixel times the split luma weights.
    __m128i weighedLuma(__m128i twoPixels) const {
        const __m128i withGreenTwice =
            _mm_shufflehi_epi16(_mm_shufflelo_epi16(twoPixels, _MM_SHUFFLE(1, 2, 1, 0)), _MM_SHUFFLE(1, 2, 1, 0));
        return _mm_madd_epi16(withGreenTwice, lumaWeights_);
    }

    __m128i luma(const Pixels& pixels) const {
        const __m128i rounding = _mm_set1_epi32((16 << 16) + (1 << 15));
        const __m128i first = _mm_srli_epi32(
            _mm_add_epi32(pairSums(weighedLuma(pixels.p01), weighedLuma(pixels.p23)), rounding), 16);
        const __m128i second = _mm_srli_epi32(
            _mm_add_epi32(pairSums(weighedLuma(pixels.p45), weighedLuma(pixels.p67)), rounding), 16);
        const __m128i words = _mm_packs_epi32(first, second);
        return _mm_packus_epi16(words, words);
    }

    // From the sums of two pixel pairs, the channel sums of their two blocks.
    static __m128i blockSums(__m128i pair0, __m128i pair1) {
        return _mm_unpacklo_epi64(_mm_add_epi16(pair0, _mm_srli_si128(pair0, 8)),
                                  _mm_add_epi16(pair1, _mm_srli_si128(pair1, 8)));
    }

    static __m128i chroma(__m128i blocks01, __m128i blocks23, __m128i weights) {
        const __m128i rounding = _mm_set1_epi32((128 << 18) + (1 << 17));
        const __m128i sums = pairSums(_mm_madd_epi16(blocks01, weights), _mm_madd_epi16(blocks23, weights));
        const __m128i levels = _mm_srai_epi32(_mm_add_epi32(sums, rounding), 18);
        const __m128i words = _mm_packs_epi32(levels, levels);
        return _mm_packus_epi16(words, words);
    }

    static void store4(uint8_t* into, __m128i bytes) {
        const int32_t four = _mm_cvtsi128_si32(bytes);
        std::memcpy(into, &four, sizeof four);
    }

    // Every weight fits 16 bits.
    static __m128i weights(int32_t red, int32_t green, int32_t blue, int32_t alpha) {
        const auto r = static_cast<int16_t>(red);
        const auto g = static_cast<int16_t>(green);
        const auto b = static_cast<int16_t>(blue);
        const auto a = static_cast<int16_t>(alpha);
        return _mm_setr_epi16(r, g, b, a, r, g, b, a);
    }

    static constexpr int32_t kGreenLow = bt601::kLumaGreen / 2;
    static constexpr int32_t kGreenHigh = bt601::kLumaGreen - kGreenLow;
    const __m128i lumaWeights_ = weights(bt601::kLumaRed, kGreenHigh, bt601::kLumaBlue, kGreenLow);
    const __m128i blueWeights_ = weights(bt601::kBlueRed, bt601::kBlueGreen, bt601::kBlueBlue, 0);
    const __m128i redWeights_ = weights(bt601::kRedRed, bt601::kRedGreen, bt601::kRedBlue, 0);
};
#endif

}  // namespace

void convertRgbaToYuv420(const RgbaImage& picture, const Yuv420Planes& planes) {
    const int width = picture.width;
    const int height = picture.height;
    const auto rowBytes = static_cast<size_t>(width) * 4;
    const uint8_t* const pixels = picture.pixels.data();
#if defined(__SSE2__)
    const EightColumns eightColumns;
#endif
    for (int y = 0; y < height; y += 2) {
        const uint8_t* top = pixels + static_cast<size_t>(y) * rowBytes;
        const uint8_t* bottom = top + rowBytes;
        uint8_t* lumaTop = planes.luma + static_cast<ptrdiff_t>(y) * planes.lumaStride;
        uint8_t* lumaBottom = lumaTop + planes.lumaStride;
        uint8_t* blue = planes.blue + static_cast<ptrdiff_t>(y / 2) * planes.blueStride;
        uint8_t* red = planes.red + static_cast<ptrdiff_t>(y / 2) * planes.redStride;
        int x = 0;
#if defined(__SSE2__)
        for (; x + 8 <= width; x += 8) {
            eightColumns.convert(top + 4 * x, bottom + 4 * x, lumaTop + x, lumaBottom + x, blue + x / 2, red + x / 2);
        }
#endif
        convertColumns(top, bottom, x, width, lumaTop, lumaBottom, blue, red);
    }
}

}  // namespace zanvio
