/*
 * Records made-up camera frames and tones with the movie writer, then checks the finished file or
 * the error handed back. Frames go in through a source that has the writer as its target, while
 * sound is given to the writer directly. Recording is started before the first frame, and
 * finishing comes last; its callback fills a promise, which the test waits on before it looks at
 * results. The cases cover sound that comes early, late or out of order, a finish that cannot put
 * the file in place, and the notice for a reached length.
 */
#include "media/movie_writer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>

#include "gpu/picture_sources.h"
#include "media/media_asset.h"
#include "tests/support/audio_test_support.h"
#include "tests/support/gpu_reference.h"

namespace zanvio {
namespace {

using namespace audiotest;

constexpr ImageSize kSize{64, 112};
constexpr int kSampleRate = 44100;
constexpr int kFramesPerSecond = 30;
// 44100 / 30 is exactly 1470 samples, so thirty chunks use up the one-second tone without a gap or
// a remainder. A rate that does not divide evenly would lose samples at each frame.
constexpr int kChunk = kSampleRate / kFramesPerSecond;
// Starting away from zero makes the test depend on times being taken relative to the first frame;
// taken as they are, they would put the tone ten seconds in.
constexpr double kFirstFrame = 10.0;  // device clock seconds

// The order of the calls and the time on the sound vary separately, since sound may come in after
// its frame and still be stamped with the same time.
struct Arrival {
    const char* label;
    bool soundFirst;     // each chunk of sound arrives before its frame, or after it
    double soundOffset;  // seconds from a frame's time to the time stamped on its chunk of sound
};

class MovieWriterSound : public ::testing::TestWithParam<Arrival> {
protected:
    // Records a second of frames with a tone, in the order and with the offset of the case.
    std::optional<std::string> record(const fs::path& location) {
        const Arrival& arrival = GetParam();
        auto writer = std::make_shared<MovieWriter>(location, kSize);
        auto camera = std::make_shared<RawFrameSource>();
        camera->addTarget(writer);
        writer->setShouldPassthroughAudio(true);
        writer->startRecording();
        const RgbaImage face = testing::smoothPattern(kSize.width, kSize.height);
        const std::vector<float> tone = sine(440.0, 1.0, kSampleRate);
        for (int frame = 0; frame < kFramesPerSecond; ++frame) {
            const double time = kFirstFrame + static_cast<double>(frame) / kFramesPerSecond;
            // The chunk is a view into the tone, which has to outlive the call; frame 2 covers
            // samples 2940 to 4409. The time is given in units of the sample rate, so an offset
            // lands on a whole sample.
            const auto sound = [&] {
                const std::span<const float> chunk(tone.data() + frame * kChunk, kChunk);
                writer->processAudio(chunk, kSampleRate, 1, MediaTime::fromSeconds(time + arrival.soundOffset, kSampleRate));
            };
            if (arrival.soundFirst) {
                sound();
            }
            camera->processFrame(face.pixels.data(), kSize, MediaTime::fromSeconds(time));
            if (!arrival.soundFirst) {
                sound();
            }
        }
        // The callback refers to this local promise, which is sound only because get() blocks
        // until the callback has set it.
        std::promise<std::optional<std::string>> done;
        writer->finishRecording([&](std::optional<std::string> error) { done.set_value(std::move(error)); });
        return done.get_future().get();
    }
};

TEST_P(MovieWriterSound, TheMovieHasItsSoundInStepWithThePicture) {
    ScratchFolder folder;
    const fs::path location = folder / "take.mov";
    // record() hands back the finish error, so no value means the movie was written.
    ASSERT_EQ(record(location), std::nullopt);
    const auto movie = MediaAsset::open(location);
    ASSERT_TRUE(movie->isReadable()) << movie->loadError();
    ASSERT_EQ(movie->tracks(MediaType::audio).size(), 1u) << "the sound track is missing";

    // The tone starts where its first chunk was stamped against the first frame.
    const std::vector<float> sound = readMono(location);
    // Sound stamped before the first frame has no picture to go with, so an offset of -0.2 still
    // gives tone from the movie's start, while 0.5 gives half a second of silence first.
    const double start = std::max(0.0, GetParam().soundOffset);
    // The same tone measured in the same way serves as the yardstick, so the test needs no fixed
    // loudness.
    const double toneLevel = level(sine(440.0, 1.0, kSampleRate), kSampleRate, 0.0, 1.0);
    // Without an offset there is no silence to measure, and start - 0.05 would be negative.
    if (start > 0.1) {
        EXPECT_LT(level(sound, kSampleRate, 0.0, start - 0.05), 0.01) << "silence before late sound";
    }
    // Keeps 0.05 s clear of the tone's start: for an offset of 0.5 it measures from 0.55 s to 0.8
    // s.
    EXPECT_NEAR(level(sound, kSampleRate, start + 0.05, start + 0.3), toneLevel, 0.05);
}

INSTANTIATE_TEST_SUITE_P(Orders, MovieWriterSound,
                         ::testing::Values(Arrival{"SoundFirst", true, 0.0}, Arrival{"PictureFirst", false, 0.0},
                                           Arrival{"PictureFirstSoundLate", false, 0.5},
                                           Arrival{"SoundStampedEarly", true, -0.2}),
                         [](const auto& param) { return std::string(param.param.label); });

TEST(MovieWriterFinish, AFailingFinishStillTellsWhoWaits) {
    ScratchFolder folder;
    const fs::path location = folder / "take.mov";
    // A folder with something in it cannot be replaced by renaming a file onto it, so the failure
    // comes at the end, after the frames were taken.
    fs::create_directories(location / "in the way");  // the finished file cannot take the name
    auto writer = std::make_shared<MovieWriter>(location, kSize);
    auto camera = std::make_shared<RawFrameSource>();
    camera->addTarget(writer);
    writer->startRecording();
    const RgbaImage face = testing::smoothPattern(kSize.width, kSize.height);
    for (int frame = 0; frame < 3; ++frame) {
        camera->processFrame(face.pixels.data(), kSize, MediaTime::fromSeconds(frame / 30.0));
    }
    std::promise<std::optional<std::string>> done;
    writer->finishRecording([&](std::optional<std::string> error) { done.set_value(std::move(error)); });
    const auto error = done.get_future().get();
    // Stops here when there is no error, as the next line reads its text.
    ASSERT_TRUE(error);
    EXPECT_NE(error->find(location.string()), std::string::npos) << *error;
    // The folder that was in the way is still there too.
    EXPECT_EQ(folder.names(), std::vector<std::string>{"take.mov"}) << "no hidden file is left behind";
}

// The length is the pictures' own: frames stamped 0.1 s apart span a second after eleven of them,
// however fast they come in.
TEST(MovieWriterLength, SaysOnceWhenThePicturesSpanTheLengthOnTheCameraClock) {
    ScratchFolder folder;
    auto writer = std::make_shared<MovieWriter>(folder / "take.mov", kSize);
    auto camera = std::make_shared<RawFrameSource>();
    camera->addTarget(writer);
    writer->startRecording();
    std::atomic<int> reached{0};
    // Stays at -1 when the notice never comes, which no real frame count could be mistaken for.
    std::atomic<int64_t> framesAtReach{-1};
    // Set before the first frame, so no part of the length can pass unnoticed. The callback refers
    // to the test's own pointer and takes no share in the writer, which would otherwise keep
    // itself alive.
    writer->whenRecorded(1.0, [&] {
        framesAtReach = writer->framesWritten();
        ++reached;
    });
    const RgbaImage face = testing::smoothPattern(kSize.width, kSize.height);
    // Frame 10, the eleventh, is stamped 11.0 and completes the second. Four more follow, so a
    // notice repeated for later frames would push the count above one.
    for (int frame = 0; frame < 15; ++frame) {
        camera->processFrame(face.pixels.data(), kSize, MediaTime::fromSeconds(kFirstFrame + frame * 0.1));
    }
    std::promise<std::optional<std::string>> done;
    writer->finishRecording([&](std::optional<std::string> error) { done.set_value(std::move(error)); });
    ASSERT_EQ(done.get_future().get(), std::nullopt);
    EXPECT_EQ(reached, 1);
    // The frame that completes the length is already counted when the notice comes.
    EXPECT_EQ(framesAtReach, 11);
}

}  // namespace
}  // namespace zanvio
