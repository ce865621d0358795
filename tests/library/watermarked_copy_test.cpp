/*
 * Builds small dark movies, has makeWatermarkedCopy process them, and compares pixels of the copy
 * with pixels of the source. The fixture installs an OS environment made from a temporary folder
 * and drives a virtual main queue, since the result arrives through a completion on that queue.
 * The tests go through copy(), which pumps the queue and returns what the completion was handed,
 * and then reopen the written file with MediaAsset and ImageGenerator.
 */
#include "library/watermarked_copy.h"

#include <gtest/gtest.h>

#include <fstream>

#include "base/os.h"
#include "media/image_generator.h"
#include "media/media_asset.h"
#include "media/text_picture.h"
#include "tests/support/capture_test_support.h"
#include "tests/media/media_test_support.h"

namespace zanvio {
namespace {

namespace fs = std::filesystem;
using namespace media_test;

constexpr int kWidth = 360;
constexpr int kHeight = 640;
const Colour kDark{20, 22, 30};

struct Area {
    int x0, y0, x1, y1;  // x1, y1 exclusive
};

// The mean of red, green and blue over an area.
double meanLevel(const RgbaImage& image, const Area& area) {
    double sum = 0.0;
    for (int y = area.y0; y < area.y1; ++y) {
        for (int x = area.x0; x < area.x1; ++x) {
            const uint8_t* pixel = image.pixel(x, y);
            sum += (pixel[0] + pixel[1] + pixel[2]) / 3.0;
        }
    }
    // The area must hold at least one pixel: an empty one divides 0.0 by 0 and gives NaN, which
    // fails every comparison made with it.
    return sum / ((area.x1 - area.x0) * (area.y1 - area.y0));
}

class WatermarkedCopy : public ::testing::Test {
protected:
    // folder_ is declared before os_, so it already exists when its path is read here, and it is
    // destroyed after os_.
    WatermarkedCopy() : os_(OsEnvironment{folder_.path(), folder_.path(), "x86_64", 2}) {}

    // A dark movie with a tone, 1.5 seconds at 30 frames per second.
    fs::path writeDarkMovie() {
        const fs::path path = folder_ / "dark.mp4";
        MediaEncoder encoder(path, VideoTrackSettings{kWidth, kHeight, 30, 18, "veryfast", 1.0},
                             AudioTrackSettings{44100, 1, 96000});
        const RgbaImage frame = filled(kWidth, kHeight, kDark);
        // 45 frames at 30 per second make 1.5 s, the same length as the tone written below.
        for (int i = 0; i < 45; ++i) {
            encoder.writeVideoFrame(frame);
        }
        encoder.writeAudio(sine(440.0, 44100, 1, 1.5));
        encoder.finish();
        return path;
    }

    // What the completion was handed, once the main queue has run it.
    std::optional<fs::path> copy(const fs::path& video, double contentsScale = 2.0) {
        bool done = false;
        std::optional<fs::path> result;
        // The lambda holds references to the two locals, so this call must not return before the
        // completion has run; the pump below waits up to 120 s for it.
        makeWatermarkedCopy(video, contentsScale, [&](std::optional<fs::path> copied) {
            done = true;
            result = std::move(copied);
        });
        EXPECT_FALSE(done) << "the completion waits for the main queue";
        EXPECT_TRUE(queue_.pumpUntil([&] { return done; }, 120.0));
        return result;
    }

    fs::path target() const { return *OperatingSystem::temporaryDirectory() / "watermarked.mp4"; }

    testing::TemporaryFolder folder_;
    ScopedOsEnvironment os_;
    testing::VirtualMainQueue queue_;
};

TEST_F(WatermarkedCopy, KeepsTheMovieAndShowsTheNameHalfOpaqueNearTheBottom) {
    const fs::path source = writeDarkMovie();
    const auto copied = copy(source);
    ASSERT_EQ(copied, target());

    const auto original = MediaAsset::open(source);
    const auto result = MediaAsset::open(*copied);
    ASSERT_TRUE(result->isReadable()) << result->loadError();
    EXPECT_NEAR(result->duration().seconds(), original->duration().seconds(), 1.0 / 30);
    ASSERT_NE(result->firstTrack(MediaType::video), nullptr);
    EXPECT_EQ(result->firstTrack(MediaType::video)->naturalSize, (ImageSize{kWidth, kHeight}));
    EXPECT_NE(result->firstTrack(MediaType::audio), nullptr);

    // 15/30 is 0.5 s, well inside the 1.5 s movie, and both pictures are taken at the same time so
    // that they differ by the mark alone.
    const RgbaImage before = ImageGenerator(original).copyImage(MediaTime{15, 30});
    const RgbaImage after = ImageGenerator(result).copyImage(MediaTime{15, 30});
    // Measuring the same text gives the place to look at: a width of 80 would put it at columns
    // 140 to 220 of 360. Rows count from the top, so the text's lower edge is row 640 - 140 = 500.
    const SizeF text = *measureText("Zanvio", "GeneralSans-Bold", 22);
    const int left = static_cast<int>((kWidth - text.width) / 2);
    const int right = static_cast<int>((kWidth + text.width) / 2);
    const int bottom = kHeight - 140;
    const Area underText{left, bottom - static_cast<int>(text.height), right, bottom};
    // White at half opacity over a level near 20 lifts the glyphs' pixels to well over 100; the
    // area also holds the gaps between the letters.
    EXPECT_GT(meanLevel(after, underText), meanLevel(before, underText) + 15);
    // Measured from the top instead, the same place shows the plain picture.
    const Area mirrored{left, 140, right, 140 + static_cast<int>(text.height)};
    EXPECT_NEAR(meanLevel(after, mirrored), meanLevel(before, mirrored), 4);
    const Area corner{0, 0, 40, 40};
    EXPECT_NEAR(meanLevel(after, corner), meanLevel(before, corner), 4);

    // The mean above is diluted by gaps between letters, so the opacity is judged by the brightest
    // single pixel. The ground's level is (20 + 22 + 30) / 3 = 24, and white at half opacity gives
    // about (24 + 255) / 2 = 139.5. The bounds 110 and 170 leave room for encoding loss, while
    // opaque white near 255 would fail.
    double brightest = 0;
    for (int y = underText.y0; y < underText.y1; ++y) {
        for (int x = underText.x0; x < underText.x1; ++x) {
            brightest = std::max(brightest, meanLevel(after, {x, y, x + 1, y + 1}));
        }
    }
    EXPECT_GT(brightest, 110);
    EXPECT_LT(brightest, 170) << "the name is drawn at half opacity";
}

TEST_F(WatermarkedCopy, ReplacesTheCopyMadeBefore) {
    // The stream is a temporary, so the old text is flushed and closed before the copy starts.
    std::ofstream(target()) << "an older copy";
    ASSERT_EQ(copy(writeDarkMovie()), target());
    const auto result = MediaAsset::open(target());
    EXPECT_TRUE(result->isReadable()) << result->loadError();
    EXPECT_NE(result->firstTrack(MediaType::video), nullptr);
}

TEST_F(WatermarkedCopy, FilesWithoutPictureGiveNothing) {
    writeSound(folder_ / "sound.m4a", 440.0, 44100, 1, 1.0);
    std::ofstream(folder_ / "broken.mp4") << "not a movie";
    for (const char* name : {"sound.m4a", "broken.mp4", "missing.mp4"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(copy(folder_ / name), std::nullopt);
    }
    // A failed copy must not leave a partial file at the target path either.
    EXPECT_FALSE(fs::exists(target()));
}

}  // namespace
}  // namespace zanvio
