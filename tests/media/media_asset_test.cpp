/*
 * Opens a generated recording and a sound file and checks the tracks, durations and pictures read
 * from them. Encoding is slow, so the two files are written once for the suite into a shared
 * folder and the tests reach them through file(). Failures take two forms: MediaAsset reports an
 * unreadable file through its state, while ImageGenerator throws when a picture is asked for.
 */
#include "media/media_asset.h"

#include <gtest/gtest.h>

#include <fstream>

#include "media/image_generator.h"
#include "media/media_error.h"
#include "tests/media/media_test_support.h"

namespace zanvio {
namespace {

using namespace media_test;

class MediaAssetFiles : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The folder is held by pointer so that it is made before the first test and removed after
        // the last; file() may be called only in between.
        folder_ = new ScratchFolder;
        writeRecording(*folder_ / "recording.mov");
        writeSound(*folder_ / "voice.m4a", 660.0, 48000, 2, 1.5);
    }
    static void TearDownTestSuite() {
        delete folder_;
        folder_ = nullptr;
    }
    static fs::path file(const std::string& name) { return *folder_ / name; }

    static ScratchFolder* folder_;
};

ScratchFolder* MediaAssetFiles::folder_ = nullptr;

TEST_F(MediaAssetFiles, RecordingHasItsPictureAndSoundTracks) {
    const MediaAsset asset(file("recording.mov"));
    ASSERT_TRUE(asset.isReadable()) << asset.loadError();
    ASSERT_EQ(asset.tracks().size(), 2u);

    const AssetTrack* video = asset.firstTrack(MediaType::video);
    ASSERT_NE(video, nullptr);
    EXPECT_EQ(video->naturalSize, (ImageSize{64, 112}));
    EXPECT_NEAR(video->nominalFrameRate, 30.0, 0.01);
    EXPECT_EQ(video->trackID, 1);
    // Lengths may be off by one unit of the encoding plus 1 ms: a frame (33 ms) for the picture
    // here, and a 1024-frame AAC packet (23 ms) for the sound below.
    EXPECT_NEAR(video->timeRange.duration.seconds(), 2.0, 1.0 / 30 + 1e-3);

    const AssetTrack* audio = asset.firstTrack(MediaType::audio);
    ASSERT_NE(audio, nullptr);
    EXPECT_EQ(audio->sampleRate, 44100);
    EXPECT_EQ(audio->channelCount, 1);
    EXPECT_NEAR(audio->timeRange.duration.seconds(), 2.0, 1024.0 / 44100 + 1e-3);

    // The duration counts in the scale of the file's own longest track, not in a made-up one.
    const MediaTime duration = asset.duration();
    EXPECT_TRUE(duration.timescale == video->naturalTimeScale || duration.timescale == audio->naturalTimeScale)
        << duration.timescale;
    // Ends are compared as MediaTime values, since the tracks may count in different scales and
    // going through floating-point seconds could hide a difference of one tick.
    EXPECT_EQ(compareTimes(duration, video->timeRange.end()) >= 0, true);
    EXPECT_EQ(compareTimes(duration, audio->timeRange.end()) >= 0, true);
}

TEST_F(MediaAssetFiles, SoundFileHasOnlyASoundTrack) {
    const MediaAsset asset(file("voice.m4a"));
    EXPECT_EQ(asset.firstTrack(MediaType::video), nullptr);
    ASSERT_EQ(asset.tracks(MediaType::audio).size(), 1u);
    EXPECT_EQ(asset.firstTrack(MediaType::audio)->channelCount, 2);
    // With a single track the duration has to count in that track's own scale, here its sample
    // rate.
    EXPECT_EQ(asset.duration().timescale, 48000);
    EXPECT_NEAR(asset.duration().seconds(), 1.5, 1024.0 / 48000 + 1e-3);
}

TEST_F(MediaAssetFiles, UnreadableFileIsAnAssetWithoutTracks) {
    // This adds a file to the shared folder, under a name that no other test here uses.
    std::ofstream(file("broken.mp4")) << "not a movie";
    for (const char* name : {"missing.mov", "broken.mp4"}) {
        const MediaAsset asset(file(name));
        EXPECT_FALSE(asset.isReadable()) << name;
        // The error text has to name the file, so that a message by itself tells which one failed.
        EXPECT_NE(asset.loadError().find(name), std::string::npos) << asset.loadError();
        EXPECT_TRUE(asset.tracks().empty()) << name;
        EXPECT_EQ(asset.duration().value, 0) << name;
    }
}

TEST_F(MediaAssetFiles, ImageGeneratorGivesThePictureShownAtATime) {
    const ImageGenerator generator(MediaAsset::open(file("recording.mov")));
    const auto colourAt = [&](MediaTime time) {
        const RgbaImage picture = generator.copyImage(time);
        EXPECT_EQ(picture.width, 64);
        EXPECT_EQ(picture.height, 112);
        // The centre of the 64 by 112 picture, away from any effects at the edges.
        const uint8_t* pixel = picture.pixel(32, 56);
        return Colour{pixel[0], pixel[1], pixel[2]};
    };
    // No frame starts at the end time itself, so the generator has to fall back to the last one.
    const MediaTime end = MediaAsset(file("recording.mov")).duration();
    struct Case {
        MediaTime time;
        Colour expected;
    };
    // A thumbnail's time, the middle of each half, the very end (the last frame), past the end.
    for (const Case& c : {Case{{1, 600}, early()}, Case{{1, 2}, early()}, Case{{3, 2}, late()}, Case{end, late()},
                          Case{{10, 1}, late()}}) {
        const Colour colour = colourAt(c.time);
        // Lossy encoding and the colour conversion shift values a little, hence the 8 levels
        // allowed.
        EXPECT_NEAR(colour.r, c.expected.r, 8) << c.time.seconds();
        EXPECT_NEAR(colour.g, c.expected.g, 8) << c.time.seconds();
        EXPECT_NEAR(colour.b, c.expected.b, 8) << c.time.seconds();
    }
}

TEST_F(MediaAssetFiles, ImageGeneratorFailsWithAReasonWithoutPicture) {
    for (const char* name : {"voice.m4a", "missing.mov"}) {
        // This line is outside the try block, so making a generator for an unusable asset must not
        // throw; the error belongs to copyImage().
        const ImageGenerator generator(MediaAsset::open(file(name)));
        try {
            generator.copyImage({1, 600});
            ADD_FAILURE() << name << " gave a picture";
        } catch (const MediaError& error) {
            EXPECT_NE(std::string(error.what()).find(name), std::string::npos) << error.what();
        }
    }
}

}  // namespace
}  // namespace zanvio
