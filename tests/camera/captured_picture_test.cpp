/*
 * Builds one synthetic camera picture in each supported byte packing and checks that all of them
 * convert to the same cropped, turned RGBA buffer. The colour of a pixel is computed from its
 * position, so the expected result is worked out anew instead of being stored. Raw packings go
 * through the picture readers or CapturedFrameReader; JPEG goes through an encoder and
 * JpegFrameDecoder first. Short or broken input must be refused on each of these ways.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <functional>
#include <vector>

#include "camera/captured_frame_reader.h"
#include "camera/captured_picture.h"
#include "media/jpeg_frame_decoder.h"
#include "media/picture_file.h"

namespace zanvio {
namespace {

// A landscape camera picture of 2x2 blocks of one colour each, so subsampled chroma is exact.
constexpr int kWidth = 16;
constexpr int kHeight = 8;

// Numbers the blocks eight to a row, so this fits a picture 16 columns wide. Column 6, row 2 is
// block 3 + 8 = 11, which gives 407, 1041 and 783, and after the remainder 151, 17 and 15.
// Neighbouring blocks differ strongly, so a shift by one block shows.
std::array<int, 3> colourAt(int column, int row) {
    const int block = column / 2 + 8 * (row / 2);
    return {(block * 37) % 256, (block * 91 + 40) % 256, (block * 53 + 200) % 256};
}

// Integer studio-range luma: black gives 16 and white 16 + 219 = 235.
int lumaOf(const std::array<int, 3>& c) { return 16 + ((66 * c[0] + 129 * c[1] + 25 * c[2] + 128) >> 8); }
// The three weights add up to zero here and in redOf, so any grey gives exactly 128.
int blueOf(const std::array<int, 3>& c) { return 128 + ((-38 * c[0] - 74 * c[1] + 112 * c[2] + 128) >> 8); }
int redOf(const std::array<int, 3>& c) { return 128 + ((112 * c[0] - 94 * c[1] - 18 * c[2] + 128) >> 8); }

uint8_t byte(int value) { return static_cast<uint8_t>(value); }

// Two pixels share four bytes: luma, blue, luma, red. Both lie in one block, so one colour serves
// for the pair. Stride counts bytes and must be at least 32; what lies beyond the pixels stays
// zero.
std::vector<uint8_t> yuy2Bytes(int stride) {
    std::vector<uint8_t> bytes(static_cast<size_t>(stride) * kHeight);
    for (int row = 0; row < kHeight; ++row) {
        for (int column = 0; column < kWidth; column += 2) {
            uint8_t* out = bytes.data() + row * stride + column * 2;
            const auto c = colourAt(column, row);
            out[0] = out[2] = byte(lumaOf(c));
            out[1] = byte(blueOf(c));
            out[3] = byte(redOf(c));
        }
    }
    return bytes;
}

// 4:2:0 planes; interleaved chroma (NV12) or one plane after the other (I420).
std::vector<uint8_t> planarBytes(int stride, bool interleaved) {
    // Each separate chroma plane has rows half as long as the luma's. With stride 20 the luma
    // takes 160 bytes and all chroma 80, in either layout.
    const int chromaStride = interleaved ? stride : stride / 2;
    std::vector<uint8_t> bytes(static_cast<size_t>(stride) * kHeight + static_cast<size_t>(stride) * kHeight / 2);
    uint8_t* chroma = bytes.data() + stride * kHeight;
    for (int row = 0; row < kHeight; ++row) {
        for (int column = 0; column < kWidth; ++column) {
            const auto c = colourAt(column, row);
            bytes[static_cast<size_t>(row * stride + column)] = byte(lumaOf(c));
            if (row % 2 == 0 && column % 2 == 0) {
                const int at = (row / 2) * chromaStride + (interleaved ? column : column / 2);
                chroma[at] = byte(blueOf(c));
                // In I420 the red plane follows the whole blue one: 10 * 8 / 2 = 40 bytes further
                // on. In NV12 red is the very next byte.
                chroma[interleaved ? at + 1 : at + chromaStride * kHeight / 2] = byte(redOf(c));
            }
        }
    }
    return bytes;
}

std::vector<uint8_t> rgbBytes(int stride, int step, bool blueFirst) {
    // The filler stays in the padding and in the unused fourth byte of 4-byte pixels. A reader
    // that took that byte for alpha would give 0xee, and worstError expects 255.
    std::vector<uint8_t> bytes(static_cast<size_t>(stride) * kHeight, 0xee);
    for (int row = 0; row < kHeight; ++row) {
        for (int column = 0; column < kWidth; ++column) {
            const auto c = colourAt(column, row);
            uint8_t* out = bytes.data() + row * stride + column * step;
            out[0] = byte(blueFirst ? c[2] : c[0]);
            out[1] = byte(c[1]);
            out[2] = byte(blueFirst ? c[0] : c[2]);
        }
    }
    return bytes;
}

// How far the landscape buffer is from the 9:16 middle of the picture, turned left.
int worstError(const RgbaImage& landscape) {
    const int cropWidth = 4;  // (8 * 9 / 16) rounded down to even
    // Centres the crop: (16 - 4) / 2, so columns 6 to 9 remain.
    const int left = 6;
    EXPECT_EQ(landscape.width, kHeight);
    EXPECT_EQ(landscape.height, cropWidth);
    int worst = 0;
    for (int j = 0; j < landscape.height; ++j) {
        for (int i = 0; i < landscape.width; ++i) {
            // Turning left makes the crop's right column the top row: j = 0 shows column 9 and j =
            // 3 column 6, while i runs down the picture's rows.
            const auto expected = colourAt(left + cropWidth - 1 - j, i);
            for (int channel = 0; channel < 3; ++channel) {
                worst = std::max(worst, std::abs(landscape.pixel(i, j)[channel] - expected[static_cast<size_t>(channel)]));
            }
            EXPECT_EQ(landscape.pixel(i, j)[3], 255);
        }
    }
    return worst;
}

TEST(CapturedPicture, EveryPackingTurnsIntoTheSameLandscapeBuffer) {
    struct Packing {
        const char* name;
        std::vector<uint8_t> bytes;
        std::function<std::optional<CapturedPicture>(std::span<const uint8_t>)> read;
        int tolerance;  // the studio-range round trip loses a little
    };
    // Strides with padding, as drivers give them.
    const Packing packings[] = {
        {"YUY2", yuy2Bytes(40), [](auto bytes) { return yuy2Picture(bytes, kWidth, kHeight, 40); }, 3},
        {"NV12", planarBytes(20, true), [](auto bytes) { return nv12Picture(bytes, kWidth, kHeight, 20); }, 3},
        {"I420", planarBytes(20, false), [](auto bytes) { return i420Picture(bytes, kWidth, kHeight, 20); }, 3},
        {"RGB", rgbBytes(50, 3, false),
         [](auto bytes) { return rgbPicture(bytes, kWidth, kHeight, 50, RgbOrder::rgb24); }, 0},
        {"BGR", rgbBytes(48, 3, true),
         [](auto bytes) { return rgbPicture(bytes, kWidth, kHeight, 48, RgbOrder::bgr24); }, 0},
        {"RGBx", rgbBytes(64, 4, false),
         [](auto bytes) { return rgbPicture(bytes, kWidth, kHeight, 64, RgbOrder::rgbx); }, 0},
        {"BGRx", rgbBytes(68, 4, true),
         [](auto bytes) { return rgbPicture(bytes, kWidth, kHeight, 68, RgbOrder::bgrx); }, 0},
    };
    for (const auto& packing : packings) {
        const auto picture = packing.read(packing.bytes);
        ASSERT_TRUE(picture) << packing.name;
        RgbaImage landscape;
        landscapeBufferFromCaptured(*picture, landscape);
        EXPECT_LE(worstError(landscape), packing.tolerance) << packing.name;
        // A buffer one byte short of the last row is refused, never read past its end.
        const std::span<const uint8_t> cut(packing.bytes.data(), packing.bytes.size() - 1);
        // The padding of the last row counts too. For RGB the pixels end at 7 * 50 + 48 = 398
        // bytes, yet 399 of the 400 are refused.
        EXPECT_FALSE(packing.read(cut)) << packing.name;
    }
}

TEST(CapturedPicture, AStrideLeftUnsaidMeansPackedRows) {
    // Sixteen pixels of two bytes make rows of 32 without padding, which is what a stride of 0
    // must be taken to mean.
    const std::vector<uint8_t> packed = yuy2Bytes(kWidth * 2);
    CapturedFrameReader reader(CaptureEncoding::yuyv, kWidth, kHeight);
    const auto unsaid = reader.read(packed, 0);
    ASSERT_TRUE(unsaid);
    EXPECT_LE(worstError(*unsaid), 3);
    // Padding the sender did not say is not guessed: rows that do not fit are refused.
    CapturedFrameReader wider(CaptureEncoding::yuyv, kWidth + 2, kHeight);
    // 18 columns need 36 * 8 = 288 bytes, and only 256 are there.
    EXPECT_FALSE(wider.read(packed, 0));
}

TEST(CapturedPicture, JpegPicturesComeThroughTheDecoder) {
    // Enlarged eight times to 128x64, so each colour fills 16x16 pixels and has a middle that
    // compression hardly changes.
    RgbaImage source(kWidth * 8, kHeight * 8);
    for (int y = 0; y < source.height; ++y) {
        for (int x = 0; x < source.width; ++x) {
            const auto c = colourAt(x / 8, y / 8);
            uint8_t* pixel = source.pixel(x, y);
            pixel[0] = byte(c[0]);
            pixel[1] = byte(c[1]);
            pixel[2] = byte(c[2]);
            pixel[3] = 255;
        }
    }
    const std::vector<uint8_t> jpeg = encodeJpeg(source, 2);
    JpegFrameDecoder decoder;
    const auto planes = decoder.decode(jpeg);
    ASSERT_TRUE(planes);
    RgbaImage landscape;
    landscapeBufferFromCaptured(capturedFromDecoded(*planes), landscape);
    ASSERT_EQ(landscape.width, source.height);
    ASSERT_EQ(landscape.height, 36);  // 64 * 9 / 16
    // The middle of each 16-pixel block in the crop, away from the edges where JPEG blurs.
    const int left = (source.width - 36) / 2;
    // The crop covers columns 46 to 81. Columns 56 and 72 are the middles of the blocks that lie
    // wholly inside it, and they land in rows j = 25 and j = 9.
    for (int column = 56; column < left + 36; column += 16) {
        const int j = left + 35 - column;
        for (int i = 8; i < landscape.width; i += 16) {
            const auto expected = colourAt(column / 8, i / 8);
            for (int channel = 0; channel < 3; ++channel) {
                EXPECT_NEAR(landscape.pixel(i, j)[channel], expected[static_cast<size_t>(channel)], 8) << i << "," << j;
            }
        }
    }
    // What a camera sends when a transfer broke off: no picture, no crash.
    EXPECT_FALSE(decoder.decode(std::span<const uint8_t>(jpeg.data(), 40)));
    EXPECT_FALSE(decoder.decode({}));
}

}  // namespace
}  // namespace zanvio
