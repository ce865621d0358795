/*
 * Plays a one-second movie of numbered frames into a sink that keeps the last picture, and tells
 * from the grey at its centre which frame arrived. Some tests ask for single moments and look at
 * the sink straight after the call. The playback tests start a reader that runs by itself, so they
 * poll for progress with a time limit. Frames reach the sink on the shared processing queue, and
 * the tests enter that queue to compare a frame with its time or to let queued work finish.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "base/log.h"
#include "gpu/picture_sources.h"
#include "gpu/processing_queue.h"
#include "media/ffmpeg.h"
#include "media/movie_source.h"
#include "tests/support/movie_fixture.h"

namespace zanvio {
namespace {

using namespace std::chrono_literals;

// A width that is no multiple of the converter's vector blocks.
constexpr ImageSize kMovieSize{36, 64};
constexpr int kFrames = 10;
// Ten frames at ten a second make one loop exactly a second long, so the fraction of a time alone
// decides the frame: 2.34 s is 0.34 s into the loop, frame 3.
constexpr int kRate = 10;

class MovieSourceTest : public ::testing::Test {
protected:
    // The movie is written before a source is made for it, and each test gets its own sink, so
    // frame counts start from zero.
    void SetUp() override {
        movieFile_ = folder_.path() / "numbers.mov";
        testing::writeNumberedMovie(movieFile_, kFrames, kRate, kMovieSize);
        movie_ = std::make_shared<MovieSource>(movieFile_);
        movie_->addTarget(sink_);
    }

    // The centre lies in the grey part of the picture, away from the coloured bands at top and
    // bottom, so its green channel carries the number.
    int shownFrame() const {
        const RgbaImage frame = sink_->lastFrame();
        return testing::numberedFrameIndex(frame.pixel(frame.width / 2, frame.height / 2)[1]);
    }

    // Waits (generously) for a condition that the playback reaches by itself.
    template <class Condition>
    static bool eventually(Condition condition) {
        // The steady clock keeps the limit right when the system time is changed.
        for (auto deadline = std::chrono::steady_clock::now() + 20s; std::chrono::steady_clock::now() < deadline;) {
            if (condition()) {
                return true;
            }
            std::this_thread::sleep_for(5ms);
        }
        // One more try after the deadline, for a condition that came true during the last sleep.
        return condition();
    }

    // Members go in reverse order, so the source is released before the folder that holds its
    // movie.
    testing::TemporaryFolder folder_;
    std::filesystem::path movieFile_;
    std::shared_ptr<MovieSource> movie_;
    std::shared_ptr<ReadbackSink> sink_ = std::make_shared<ReadbackSink>();
};

using MovieSourceFrameAtTime = MovieSourceTest;

TEST_F(MovieSourceFrameAtTime, ShowsTheFrameOfThatMomentLooping) {
    // Times outside the movie wrap both ways: 1.05 s is 0.05 s into the second round, frame 0, and
    // -0.05 s counts back from the end to 0.95 s, frame 9.
    const struct {
        double seconds;
        int frame;
    } cases[] = {{0.0, 0}, {0.25, 2}, {0.3, 3}, {0.95, 9}, {1.05, 0}, {2.34, 3}, {0.5, 5}, {-0.05, 9}};
    for (const auto& testCase : cases) {
        movie_->processFrameAtTime(testCase.seconds);
        EXPECT_EQ(shownFrame(), testCase.frame) << "at " << testCase.seconds << " s";
        // The frame carries the time that was asked for, not the wrapped one: at 2.34 s frame 3 is
        // stamped 2.34.
        EXPECT_EQ(sink_->lastTime(), MediaTime::fromSeconds(testCase.seconds));
    }
    // One delivery for each call, also when two calls in a row lie in different rounds of the
    // loop.
    EXPECT_EQ(sink_->frameCount(), static_cast<int>(std::size(cases)));
}

TEST_F(MovieSourceFrameAtTime, TheCropDrawsTheMiddleThreeQuartersOverTheFrame) {
    // Fetches the sink's last frame on each call, so the same helper serves before and after the
    // crop.
    const auto rowColour = [&](int y) {
        const RgbaImage frame = sink_->lastFrame();
        const uint8_t* pixel = frame.pixel(frame.width / 2, y);
        return std::array<int, 3>{pixel[0], pixel[1], pixel[2]};
    };
    movie_->processFrameAtTime(0.5);
    EXPECT_GT(rowColour(1)[2], 200) << "the blue top band shows uncropped";
    EXPECT_GT(rowColour(kMovieSize.height - 2)[0], 200) << "the red bottom band shows uncropped";

    // For a picture 36 wide, 4:3 upright leaves 48 of the 64 rows, cutting 8 at the top and 8 at
    // the bottom. The rest is stretched back to the full size, so output row 4 comes from about
    // source row 8 + 4 * 0.75 = 11.
    movie_->setCropTo43Aspect(true);
    movie_->processFrameAtTime(0.5);
    const RgbaImage cropped = sink_->lastFrame();
    EXPECT_EQ(cropped.width, kMovieSize.width);
    EXPECT_EQ(cropped.height, kMovieSize.height);
    const int grey = testing::numberedFrameLevel(5);
    // Rows a few texels in from the cut, clear of the chroma bleed of 4:2:0 coding.
    for (const int y : {4, kMovieSize.height / 2, kMovieSize.height - 5}) {
        // Red, green and blue must all match the grey; what is left of a band would lift one
        // channel above the others.
        for (const int channel : rowColour(y)) {
            EXPECT_NEAR(channel, grey, 8) << "row " << y;
        }
    }
}

// A missing file does not fail the constructor. Asking for a frame throws to the caller, while
// startProcessing lets nothing out and leaves the file's name in the log.
TEST_F(MovieSourceFrameAtTime, AnUnreadableMovieIsReportedByName) {
    auto missing = std::make_shared<MovieSource>(folder_.path() / "absent.mov");
    try {
        missing->processFrameAtTime(0);
        FAIL() << "no error";
    } catch (const MediaError& error) {
        EXPECT_NE(std::string(error.what()).find("absent.mov"), std::string::npos) << error.what();
    }
    LogCapture log;
    missing->startProcessing();
    missing->endProcessing();
    EXPECT_TRUE(log.contains("absent.mov"));
}

using MovieSourcePlayback = MovieSourceTest;

TEST_F(MovieSourcePlayback, LoopsInRealTimeWithFramesMatchingTheirTimes) {
    movie_->setLoops(true);
    movie_->startProcessing();
    // Every frame that arrives is the one its timestamp names, also after the loop.
    int checked = 0;
    // Compares only when the count has grown, and then the newest frame, so several arrivals
    // between two polls cost one check. The wait ends past 1.25 s, by which time the loop has been
    // passed once.
    ASSERT_TRUE(eventually([&] {
        const int count = sink_->frameCount();
        if (count > checked) {
            // On the queue no new frame can come in between reading the time and reading the
            // picture; from the test's thread the two could belong to different frames.
            ProcessingQueue::shared().runSync([&] {
                const double seconds = sink_->lastTime().seconds();
                // Timestamps run on across the loop, so 1.2 s gives 12, and 12 % 10 is frame 2.
                const int expected = static_cast<int>(std::lround(seconds * kRate)) % kFrames;
                EXPECT_EQ(shownFrame(), expected) << "at " << seconds << " s";
            });
            checked = count;
        }
        return sink_->lastTime().seconds() > 1.25;
    }));
    movie_->cancelProcessing();
    EXPECT_FALSE(movie_->isProcessing());
    const int afterCancel = sink_->frameCount();
    // Longer than the 100 ms between two frames, so a reader that was still running would have
    // delivered at least one more.
    std::this_thread::sleep_for(150ms);
    EXPECT_EQ(sink_->frameCount(), afterCancel) << "nothing arrives after cancel";
    const auto statistics = movie_->statistics();
    EXPECT_EQ(statistics.delivered, afterCancel);
}

TEST_F(MovieSourcePlayback, WithoutRealTimePaceEveryFrameArrivesOnceAndPlaybackEnds) {
    movie_->setRealTimePace(false);
    movie_->startProcessing();
    ASSERT_TRUE(eventually([&] { return !movie_->isProcessing(); }));
    // The reader can be done while its last frame is still queued; this empty job waits behind it,
    // so the counts below are final.
    ProcessingQueue::shared().runSync([] {});
    EXPECT_EQ(sink_->frameCount(), kFrames);
    EXPECT_EQ(shownFrame(), kFrames - 1);
    EXPECT_EQ(movie_->statistics().delivered, kFrames);
    EXPECT_EQ(movie_->statistics().dropped, 0);

    movie_->startProcessing();  // a finished playback can start again
    ASSERT_TRUE(eventually([&] { return !movie_->isProcessing(); }));
    ProcessingQueue::shared().runSync([] {});
    // The sink's count carries on over both runs: 10 + 10.
    EXPECT_EQ(sink_->frameCount(), 2 * kFrames);
}

// Looping without pace, the reader would never end by itself and is nearly always handing over a
// frame. Dropping the source on the very queue that takes those frames would hang if the release
// waited for a reader that in turn waits for the queue.
TEST_F(MovieSourcePlayback, LettingGoWhilePlayingStopsTheReaderEvenOnTheProcessingQueue) {
    movie_->setLoops(true);
    movie_->setRealTimePace(false);
    movie_->startProcessing();
    // More than three frames show that the reader is well under way before the source goes.
    ASSERT_TRUE(eventually([&] { return sink_->frameCount() > 3; }));
    // The last hold goes on the queue the reader hands its frames to.
    ProcessingQueue::shared().runSync([&] { movie_.reset(); });
    const int count = sink_->frameCount();
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(sink_->frameCount(), count);
}

}  // namespace
}  // namespace zanvio
