/*
 * Checks the thumbnail against box means computed here directly from the formula that paints the
 * test picture. The picture is turned into a sensor's landscape buffer first, so a thumbnail that
 * is not turned back upright fails as well as one that averages wrongly.
 */
#include "face/upright_thumbnail.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/support/face_pictures.h"

namespace zanvio {
namespace {

// Levels that tell every upright pixel's place and every channel apart.
uint8_t level(int x, int y, int channel) { return static_cast<uint8_t>((x * 7 + y * 3 + channel * 80) % 251); }

// Opaque throughout; the thumbnail has three channels, so alpha is not compared.
RgbaImage colourPicture(int width, int height) {
    RgbaImage picture(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            uint8_t* pixel = picture.pixel(x, y);
            for (int channel = 0; channel < 3; ++channel) {
                pixel[channel] = level(x, y, channel);
            }
            pixel[3] = 255;
        }
    }
    return picture;
}

TEST(UprightThumbnail, ShowsTheUprightPictureAsTheMeanOfTheBoxesItCovers) {
    const struct {
        int width, height, thumbnailWidth;
        int expectedWidth, expectedHeight;
    } cases[] = {
        {6, 4, 6, 6, 4},      // as wide as asked: every pixel its own box
        {8, 6, 4, 4, 3},      // whole boxes of 2x2
        {7, 10, 3, 3, 4},     // boxes of unequal sizes
        {5, 9, 320, 5, 9},    // narrower than asked: kept
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " to " << c.thumbnailWidth);
        // The expected height follows from the width, rounded down: 7x10 at width 3 gives 3 * 10 /
        // 7 = 4 rows.
        const RgbImage thumbnail = uprightThumbnail(test::landscapeBufferOf(colourPicture(c.width, c.height)), c.thumbnailWidth);
        ASSERT_EQ(thumbnail.width, c.expectedWidth);
        ASSERT_EQ(thumbnail.height, c.expectedHeight);
        for (int ty = 0; ty < thumbnail.height; ++ty) {
            for (int tx = 0; tx < thumbnail.width; ++tx) {
                for (int channel = 0; channel < 3; ++channel) {
                    double sum = 0.0;
                    int count = 0;
                    // A box ends where the next begins, so each pixel counts exactly once even
                    // when sizes differ. Seven columns in three boxes split at 0, 2, 4 and 7,
                    // making boxes 2, 2 and 3 wide; ten rows in four split at 0, 2, 5, 7 and 10.
                    for (int y = ty * c.height / thumbnail.height; y < (ty + 1) * c.height / thumbnail.height; ++y) {
                        for (int x = tx * c.width / thumbnail.width; x < (tx + 1) * c.width / thumbnail.width; ++x) {
                            sum += level(x, y, channel);
                            ++count;
                        }
                    }
                    // Compared exactly: the mean must be rounded to the nearest level, not cut
                    // off.
                    EXPECT_EQ(thumbnail.at(tx, ty)[channel], std::lround(sum / count)) << tx << "," << ty << " channel " << channel;
                }
            }
        }
    }
}

TEST(UprightThumbnail, IsEmptyForAnEmptyFrame) {
    EXPECT_TRUE(uprightThumbnail(RgbaImage(), 320).pixels.empty());
}

}  // namespace
}  // namespace zanvio
