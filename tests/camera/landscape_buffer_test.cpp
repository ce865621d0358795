#include <gtest/gtest.h>

#include <cstring>

#include "base/geometry.h"
#include "camera/camera_device.h"

namespace zanvio {
namespace {

// Every pixel names its own position, so a misplaced or missed pixel shows which one.
RgbaImage numberedPicture(int width, int height) {
    RgbaImage picture(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            uint8_t* pixel = picture.pixel(x, y);
            pixel[0] = static_cast<uint8_t>(x);
            pixel[1] = static_cast<uint8_t>(x >> 8);
            pixel[2] = static_cast<uint8_t>(y);
            pixel[3] = static_cast<uint8_t>(y >> 8);
        }
    }
    return picture;
}

TEST(LandscapeBuffer, TurnsTheUprightPictureLeftWhateverItsSize) {
    // Sizes below, at and across the tile edges the conversion walks, and a camera frame.
    const ImageSize sizes[] = {{1, 1}, {3, 5}, {32, 32}, {33, 65}, {70, 31}, {720, 1280}};
    for (const ImageSize size : sizes) {
        const RgbaImage upright = numberedPicture(size.width, size.height);
        const RgbaImage landscape = landscapeBufferFromUpright(upright);
        ASSERT_EQ(landscape.width, size.height);
        ASSERT_EQ(landscape.height, size.width);
        int wrong = 0;
        for (int j = 0; j < landscape.height; ++j) {
            for (int i = 0; i < landscape.width; ++i) {
                // The top row of the landscape buffer is the upright picture's right column.
                wrong += std::memcmp(landscape.pixel(i, j), upright.pixel(size.width - 1 - j, i), 4) != 0;
            }
        }
        EXPECT_EQ(wrong, 0) << size.width << "x" << size.height;
    }
}

}  // namespace
}  // namespace zanvio
