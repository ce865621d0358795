// The bundle's pictures, movies and sounds: every file the colour-filter recipes, the overlay
// sounds, the demo camera and the end card name is there and decodes as what it should be.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "base/os.h"
#include "media/media_asset.h"
#include "media/picture_file.h"

namespace zanvio {
namespace {

namespace fs = std::filesystem;

fs::path resource(const std::string& name) { return OperatingSystem::resourcesDirectory() / name; }

double seconds(const MediaTime& time) { return time.seconds(); }

// Leaves a margin around pure green, since decoded video does not give back exact levels: (10,
// 240, 12) passes, (30, 240, 12) does not.
bool nearlyKeyGreen(const uint8_t* pixel) { return pixel[0] < 24 && pixel[1] > 230 && pixel[2] < 24; }

// ---- Lookup pictures.

class ShippedAssetsLookup : public testing::TestWithParam<const char*> {};

// Guards against a lookup picture that decodes but grades nothing. The size is asserted first
// because both pictures are walked with one index.
TEST_P(ShippedAssetsLookup, IsAColourCubeDifferentFromTheIdentity) {
    const RgbaImage lookup = loadPicture(resource(GetParam()));
    ASSERT_EQ(lookup.width, 512);
    ASSERT_EQ(lookup.height, 512);
    const RgbaImage identity = loadPicture(resource("identity_lookup.png"));
    int changed = 0;
    for (size_t i = 0; i < lookup.pixels.size(); i += 4) {
        // The comparison binds last, so each pixel adds 0 or 1 to the count. Differences of 4, 4
        // and 4 sum to 12 and do not count; a sum of 13 does. Alpha is not compared.
        changed += std::abs(lookup.pixels[i] - identity.pixels[i]) + std::abs(lookup.pixels[i + 1] - identity.pixels[i + 1]) +
                           std::abs(lookup.pixels[i + 2] - identity.pixels[i + 2]) >
                       12;
    }
    // More than a quarter of the pixels have to differ, that is over 65536 of the 262144.
    EXPECT_GT(changed, 512 * 512 / 4) << "a colour grade should move most colours";
}

INSTANTIATE_TEST_SUITE_P(ShippedAssets, ShippedAssetsLookup,
                         testing::Values("02_lookup.png", "04_lookup.png", "05_lookup.png", "07_lookup.png",
                                         "08_lookup.png", "09_lookup.png", "10_lookup.png", "12_lookup.png",
                                         "21_lookup.png"),
                         [](const testing::TestParamInfo<const char*>& param) {
                             // Names each case by the two digits its file starts with, since test
                             // names may not contain the dot of the file name. The digits
                             // therefore have to be unique in the list above.
                             return std::string(param.param).substr(0, 2);
                         });

TEST(ShippedAssets, IdentityLookupHoldsTheColourCubeLayout) {
    const RgbaImage identity = loadPicture(resource("identity_lookup.png"));
    ASSERT_EQ(identity.width, 512);
    ASSERT_EQ(identity.height, 512);
    // Blue picks the tile (column n mod 8, row n div 8), red the column and green the row in it.
    struct Probe {
        int red, green, blue;
    };
    for (const Probe probe : {Probe{0, 0, 0}, Probe{63, 0, 0}, Probe{0, 63, 0}, Probe{0, 0, 63}, Probe{20, 45, 9},
                              Probe{63, 63, 63}, Probe{31, 7, 50}}) {
        // For red 20, green 45, blue 9 the tile is column 1, row 1, so the pixel is at x 64 + 20 =
        // 84 and y 64 + 45 = 109. Its levels are about 81, 182 and 36, as steps 0 to 63 are spread
        // over 0 to 255.
        const uint8_t* pixel = identity.pixel(probe.blue % 8 * 64 + probe.red, probe.blue / 8 * 64 + probe.green);
        EXPECT_NEAR(pixel[0], probe.red * 255.0 / 63, 1.0);
        EXPECT_NEAR(pixel[1], probe.green * 255.0 / 63, 1.0);
        EXPECT_NEAR(pixel[2], probe.blue * 255.0 / 63, 1.0);
    }
}

// ---- Overlay movies, their low-quality variants, thumbnails and sounds.

struct Overlay {
    const char* stem;
    bool hasSound;
    bool chromaKey;
};

class ShippedAssetsOverlay : public testing::TestWithParam<Overlay> {};

// Checks an overlay's files against each other as well as one by one, because they are used
// together: the movie's length sets the measure for the low-quality variant and for the sound.
TEST_P(ShippedAssetsOverlay, MoviesThumbnailAndSoundDecode) {
    const Overlay& overlay = GetParam();
    const std::string stem = overlay.stem;
    double loopSeconds = 0;
    for (const std::string& name : {stem + ".mov", stem + "_lq.mov"}) {
        SCOPED_TRACE(name);
        const MediaAsset movie(resource(name));
        ASSERT_TRUE(movie.isReadable()) << movie.loadError();
        const AssetTrack* video = movie.firstTrack(MediaType::video);
        ASSERT_NE(video, nullptr);
        EXPECT_GT(video->naturalSize.height, video->naturalSize.width) << "overlays are portrait";
        const double length = seconds(movie.duration());
        EXPECT_GE(length, 1.9);
        EXPECT_LE(length, 4.1);
        // Zero means not set yet. The full-quality movie comes first in the list and sets the
        // length, so the comparison below only tests something in the second pass.
        if (loopSeconds == 0) {
            loopSeconds = length;
        }
        EXPECT_NEAR(length, loopSeconds, 0.04) << "both qualities loop alike";
        // Decodes real pixels from the movie, which the track information above does not prove
        // possible. The width must agree with what the track declares.
        const RgbaImage first = loadPicture(resource(name));
        EXPECT_EQ(first.width, video->naturalSize.width);
        if (overlay.chromaKey) {
            int green = 0;
            for (size_t i = 0; i < first.pixels.size(); i += 4) {
                green += nearlyKeyGreen(first.pixels.data() + i);
            }
            // More than half of the frame has to be near the key colour, so that most of the
            // picture underneath remains visible once the green is keyed out.
            EXPECT_GT(green, first.width * first.height / 2) << "chroma-key movies stand on pure green";
        }
    }
    const RgbaImage thumbnail = loadPicture(resource(stem + "_thumb.jpg"));
    EXPECT_GT(thumbnail.height, thumbnail.width);

    const fs::path soundFile = resource(stem + ".m4a");
    // Works in both directions: a missing sound fails, and so does a sound file for an overlay
    // that is listed as silent.
    EXPECT_EQ(fs::exists(soundFile), overlay.hasSound);
    if (overlay.hasSound) {
        const MediaAsset sound(soundFile);
        ASSERT_TRUE(sound.isReadable()) << sound.loadError();
        const AssetTrack* audio = sound.firstTrack(MediaType::audio);
        ASSERT_NE(audio, nullptr);
        EXPECT_EQ(sound.firstTrack(MediaType::video), nullptr);
        // The sound loops with its movie: the same length within one AAC frame.
        EXPECT_NEAR(seconds(sound.duration()), loopSeconds, 1024.0 / audio->sampleRate + 1e-3);
    }
}

// A new overlay has to be listed here with both flags, or its files go untested. The stems consist
// of digits, letters and underscores, so they can serve as test names unchanged.
INSTANTIATE_TEST_SUITE_P(
    ShippedAssets, ShippedAssetsOverlay,
    testing::Values(Overlay{"03_multiply", true, false}, Overlay{"06_hardlight", true, false},
                    Overlay{"13_screen", false, false}, Overlay{"14_screen", false, false},
                    Overlay{"15_chromakey", true, true}, Overlay{"16_screen", true, false},
                    Overlay{"17_overlay", true, false}, Overlay{"18_multiply", true, false},
                    Overlay{"19_difference", true, false}, Overlay{"20_screen", true, false},
                    Overlay{"21_chromakey", true, true}),
    [](const testing::TestParamInfo<Overlay>& param) { return std::string(param.param.stem); });

// ---- The demo face and the still pictures.

TEST(ShippedAssets, DemoFaceIsAPortraitTalkingClipWithItsStill) {
    const MediaAsset clip(resource("demo_face.mov"));
    ASSERT_TRUE(clip.isReadable()) << clip.loadError();
    const AssetTrack* video = clip.firstTrack(MediaType::video);
    const AssetTrack* audio = clip.firstTrack(MediaType::audio);
    ASSERT_NE(video, nullptr);
    ASSERT_NE(audio, nullptr);
    EXPECT_GT(video->naturalSize.height, video->naturalSize.width);
    EXPECT_NEAR(video->nominalFrameRate, 30.0, 0.01);
    EXPECT_NEAR(seconds(clip.duration()), 8.0, 0.1);

    const RgbaImage still = loadPicture(resource("demo_face.png"));
    EXPECT_EQ(still.width, video->naturalSize.width);
    EXPECT_EQ(still.height, video->naturalSize.height);
}

TEST(ShippedAssets, StillPicturesDecode) {
    for (const char* name : {"07_screen.png", "filter_placeholder.png", "watermarkImage.png"}) {
        SCOPED_TRACE(name);
        const RgbaImage picture = loadPicture(resource(name));
        EXPECT_FALSE(picture.empty());
    }
    // The end card is stretched over the whole portrait movie frame.
    const RgbaImage endCard = loadPicture(resource("watermarkImage.png"));
    // The cast keeps the division from being done in integers, which would give 0 for any portrait
    // picture. The ratio may lie between 0.5525 and 0.5725, so stretching to a 9:16 frame distorts
    // the card only slightly.
    EXPECT_NEAR(static_cast<double>(endCard.width) / endCard.height, 9.0 / 16.0, 0.01);
}

}  // namespace
}  // namespace zanvio
