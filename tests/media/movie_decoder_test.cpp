// Finding the frame shown at a time, in any order of asking.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "media/ffmpeg.h"
#include "media/movie_decoder.h"
#include "tests/media/media_test_support.h"

namespace zanvio {
namespace {

using namespace media_test;

constexpr int kFrames = 30;
// Level i * 8 stays within a byte for the 30 frames (29 * 8 = 232); a movie of more than 32 frames
// would wrap round and give two frames the same grey.
constexpr int kGreyStep = 8;

// One second at 30 frames a second; frame i is a flat grey of level i * kGreyStep.
void writeCountingMovie(const fs::path& path, double keyFrameSeconds) {
    MediaEncoder encoder(path, VideoTrackSettings{32, 32, 30, 18, "veryfast", keyFrameSeconds}, std::nullopt);
    for (int i = 0; i < kFrames; ++i) {
        const auto level = static_cast<uint8_t>(i * kGreyStep);
        encoder.writeVideoFrame(filled(32, 32, {level, level, level}));
    }
    encoder.finish();
}

// Reads the frame number back from the green of the centre pixel. Rounding absorbs coding losses
// of less than half a step: a level of 123 gives 15.375, still frame 15, while an error above 4
// levels would name a neighbour.
int frameShown(MovieDecoder& decoder) {
    const RgbaImage picture = decoder.picture();
    return static_cast<int>(std::lround(picture.pixel(16, 16)[1] / static_cast<double>(kGreyStep)));
}

// One request and the frame it must show. With repeat, a time past the end wraps round the
// one-second movie, so 1.1 s shows frame 3; without it, 5.0 s stays on the last frame, 29.
struct Ask {
    double seconds;
    bool repeat;
    int frame;
};

// The asks of one order run on the same decoder, so each starts from wherever the one before left
// it.
struct AskingOrder {
    std::string name;
    std::vector<Ask> asks;
};

class MovieDecoderAt : public ::testing::TestWithParam<AskingOrder> {};

// With one key frame every frame is decoded on to; with a key frame every seven frames, a jump
// past one seeks to it.
TEST_P(MovieDecoderAt, GivesTheFrameStartingAtOrBeforeTheTime) {
    quietMediaLibraryMessages();
    ScratchFolder folder;
    for (const double keyFrameSeconds : {1.0, 0.25}) {
        // The spacing is part of the name, so the second movie does not overwrite the first within
        // the same folder.
        const fs::path movie = folder.path() / ("counting-" + std::to_string(keyFrameSeconds) + ".mp4");
        writeCountingMovie(movie, keyFrameSeconds);
        MovieDecoder decoder(movie);
        for (const Ask& ask : GetParam().asks) {
            decoder.decodeFrameAt(ask.seconds, ask.repeat);
            EXPECT_EQ(frameShown(decoder), ask.frame) << ask.seconds << " s, key frames every " << keyFrameSeconds << " s";
            EXPECT_NEAR(decoder.frameTime(), ask.frame / 30.0, 1e-3) << ask.seconds << " s";
        }
    }
}

// The expected frame is the time within the movie times 30, rounded down: 0.05 s gives 1.5, so
// frame 1, and 0.07 s gives 2.1, so frame 2. Times such as 1 / 30.0 lie right on a frame's start
// and must not fall back to the frame before.
INSTANTIATE_TEST_SUITE_P(
    Movie, MovieDecoderAt,
    ::testing::Values(
        AskingOrder{"FrameByFrame", {{0.0, true, 0}, {1 / 30.0, true, 1}, {2 / 30.0, true, 2}, {3 / 30.0, true, 3}}},
        AskingOrder{"BetweenFramesAndTwice", {{0.05, true, 1}, {0.05, true, 1}, {0.06, true, 1}, {0.07, true, 2}}},
        AskingOrder{"JumpingAhead", {{0.1, true, 3}, {0.5, true, 15}, {0.9, true, 27}}},
        AskingOrder{"GoingBack", {{0.8, true, 24}, {0.2, true, 6}, {0.0, true, 0}}},
        AskingOrder{"LoopingRound", {{0.9, true, 27}, {1.1, true, 3}, {2.5, true, 15}}},
        AskingOrder{"PastTheEndAndBack", {{0.95, false, 28}, {5.0, false, 29}, {5.0, false, 29}, {0.1, false, 3}}}),
    [](const ::testing::TestParamInfo<AskingOrder>& order) { return order.param.name; });

TEST(MovieDecoderAt, DecodingOnContinuesAfterTheFrameAsked) {
    quietMediaLibraryMessages();
    ScratchFolder folder;
    const fs::path movie = folder.path() / "counting.mp4";
    writeCountingMovie(movie, 0.25);
    MovieDecoder decoder(movie);
    decoder.decodeFrameAt(0.5);
    ASSERT_TRUE(decoder.decodeNext());
    EXPECT_EQ(frameShown(decoder), 16);
    decoder.decodeFrameAt(0.6);
    EXPECT_EQ(frameShown(decoder), 18);
}

}  // namespace
}  // namespace zanvio
