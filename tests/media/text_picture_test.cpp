/*
 * Follows text from a font name to a drawn picture: names resolve to files, text is measured in
 * logical units, and drawing adds a pixel image to that logical size. The measurement is the
 * reference that pictures at scales 1 and 3 are compared with. Requests that cannot be met come
 * back empty, while a typeface built from a file that is no font throws.
 */
#include "media/text_picture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <stdexcept>

#include "media/font_files.h"
#include "media/typeface.h"
#include "tests/support/temporary_folder.h"

namespace zanvio {
namespace {

TEST(FontFiles, EveryNameTheAppUsesHasAnInstalledFile) {
    for (const std::string& name : registeredFontNames()) {
        SCOPED_TRACE(name);
        const auto file = fontFile(name);
        ASSERT_TRUE(file.has_value());
        EXPECT_TRUE(std::filesystem::is_regular_file(*file));
    }
    EXPECT_EQ(fontFile("Helvetica-Bold"), std::nullopt);
}

TEST(TextPicture, SizeFollowsPointSizeAndContentsScale) {
    const auto measured = measureText("Zanvio", "GeneralSans-Bold", 22);
    const auto plain = drawTextPicture("Zanvio", "GeneralSans-Bold", 22, Color::white(), 1.0);
    const auto sharp = drawTextPicture("Zanvio", "GeneralSans-Bold", 22, Color::white(), 3.0);
    const auto large = drawTextPicture("Zanvio", "GeneralSans-Bold", 44, Color::white(), 1.0);
    ASSERT_TRUE(measured && plain && sharp && large);

    // The logical size is the text's, whatever the scale; the pixels grow with it.
    EXPECT_NEAR(plain->size.width, measured->width, 0.05);
    EXPECT_NEAR(sharp->size.width, measured->width, 0.05);
    EXPECT_NEAR(sharp->size.height, measured->height, 0.05);
    EXPECT_GT(measured->height, 22.0);
    // Pixels are the logical size times the scale, rounded up: a width of 70.2 would give 71
    // pixels at scale 1 and 211 at scale 3.
    EXPECT_EQ(plain->image.width, static_cast<int>(std::ceil(plain->size.width)));
    EXPECT_EQ(sharp->image.width, static_cast<int>(std::ceil(sharp->size.width * 3)));
    EXPECT_EQ(sharp->image.height, static_cast<int>(std::ceil(sharp->size.height * 3)));
    EXPECT_NEAR(large->size.width, 2 * plain->size.width, 0.1);

    // Glyphs are white and opaque where they are solid; the rest is transparent.
    int solid = 0, clear = 0;
    for (int y = 0; y < sharp->image.height; ++y) {
        for (int x = 0; x < sharp->image.width; ++x) {
            const uint8_t* pixel = sharp->image.pixel(x, y);
            // The first channel stays 255 even where alpha is 0, so colour is not multiplied by
            // alpha.
            EXPECT_EQ(pixel[0], 255);
            solid += pixel[3] == 255;
            clear += pixel[3] == 0;
        }
    }
    EXPECT_GT(solid, 100);
    EXPECT_GT(clear, solid);
}

TEST(TextPicture, BadRequestsGiveNothing) {
    EXPECT_EQ(measureText("Zanvio", "NoSuchFont", 22), std::nullopt);
    EXPECT_FALSE(drawTextPicture("Zanvio", "NoSuchFont", 22, Color::white(), 2.0));
    EXPECT_FALSE(drawTextPicture("Zanvio", "GeneralSans-Bold", 0, Color::white(), 2.0));
    EXPECT_FALSE(drawTextPicture("Zanvio", "GeneralSans-Bold", 22, Color::white(), -1.0));
    // NaN compares false with any number, so a plain "scale <= 0" test would let it through.
    EXPECT_FALSE(drawTextPicture("Zanvio", "GeneralSans-Bold", 22, Color::white(), std::nan("")));

    // 0xff never occurs in UTF-8, and 0xc3 needs a continuation byte that "v" is not.
    const auto broken = drawTextPicture("Zan\xff\xc3vio", "GeneralSans-Bold", 22, Color::white(), 1.0);
    ASSERT_TRUE(broken) << "bytes that are no UTF-8 still give a line";
    EXPECT_GT(broken->size.width, 0.0);
    const auto empty = drawTextPicture("", "GeneralSans-Bold", 22, Color::white(), 1.0);
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->size.width, 0.0);

    testing::TemporaryFolder folder;
    std::ofstream(folder / "fake.ttf") << "not a font";
    EXPECT_THROW(Typeface(folder / "fake.ttf", 22), std::runtime_error);
}

}  // namespace
}  // namespace zanvio
