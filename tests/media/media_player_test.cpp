// The in-app player on real clips and a real event loop; named to run under ThreadSanitizer with
// the other media-thread tests.

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "base/main_queue.h"
#include "base/notification_center.h"
#include "media/ffmpeg.h"
#include "media/media_player.h"
#include "media/player_item.h"
#include "tests/media/media_test_support.h"

namespace zanvio {
namespace {

using namespace media_test;

// Generous: these only bound a wait for something that happens by itself.
constexpr double kPatience = 20.0;
// One video frame of the clips (30 per second) plus one AAC packet.
constexpr double kLengthTolerance = 1.0 / 30.0 + 1024.0 / 44100.0;

// Green for most of the clip, blue in its last second (see writeRecording).
bool isEarly(const RgbaImage& picture) {
    // Judges by the green value of the centre pixel alone, with a threshold loose enough for the
    // colour shifts of lossy encoding.
    return picture.pixel(picture.width / 2, picture.height / 2)[1] > 150;
}
bool isLate(const RgbaImage& picture) {
    return picture.pixel(picture.width / 2, picture.height / 2)[2] > 150;
}

// Gives each test its own event loop, installed as the shared main queue. Status changes, pictures
// and end notices reach the test while runUntil or runFor turns that loop, so a check made without
// running it sees the state as the last call left it.
class MovieTest : public ::testing::Test {
protected:
    void SetUp() override {
        quietMediaLibraryMessages();
        MainQueue::setShared(queue_);
    }
    // Taken away before the fixture's members are destroyed, so the shared queue never points to a
    // loop from a finished test.
    void TearDown() override { MainQueue::setShared(nullptr); }

    // Gives false when the time runs out first. Callers wrap it in ASSERT_TRUE, so a wait in vain
    // ends the test before it reads results that never came.
    bool runUntil(const std::function<bool()>& done, double seconds = kPatience) {
        return queue_->runUntil(done, seconds);
    }
    // Lets the loop run for a while, to see that nothing more happens.
    void runFor(double seconds) {
        queue_->runUntil([] { return false; }, seconds);
    }

    // Uses EXPECT because ASSERT needs a function returning void. After a failure the item is
    // therefore still returned, and the caller goes on with it.
    std::shared_ptr<PlayerItem> readyItem(const fs::path& path) {
        auto item = PlayerItem::create(path);
        EXPECT_TRUE(runUntil([&] { return item->status() != PlayerItemStatus::unknown; }));
        EXPECT_EQ(item->status(), PlayerItemStatus::readyToPlay) << item->error();
        return item;
    }

    std::shared_ptr<EventLoopQueue> queue_ = std::make_shared<EventLoopQueue>();
    ScratchFolder folder_;
};

// Collects what a player hands to the screen.
struct Screen {
    // The handler keeps this pointer, so a Screen must stay at its address for as long as the
    // player may hand it pictures.
    explicit Screen(MediaPlayer& player) {
        player.setFrameHandler([this](std::shared_ptr<const RgbaImage> picture) { pictures.push_back(std::move(picture)); });
    }
    // Needs at least one picture; the tests wait for one before they call it.
    const RgbaImage& last() const { return *pictures.back(); }
    std::vector<std::shared_ptr<const RgbaImage>> pictures;
};

using MoviePlayerItem = MovieTest;

TEST_F(MoviePlayerItem, BecomesReadyOnceWithTheMoviesLengthAndSize) {
    writeRecording(folder_ / "clip.mp4");  // 2 s, 64 x 112, with sound
    auto item = PlayerItem::create(folder_ / "clip.mp4");
    // The loop has not run yet, so the item is still unknown, its length is not a number, and the
    // observer added below is in time for the first change.
    EXPECT_EQ(item->status(), PlayerItemStatus::unknown);
    EXPECT_TRUE(std::isnan(item->duration()));
    std::vector<std::pair<PlayerItemStatus, PlayerItemStatus>> changes;
    item->addStatusObserver([&](PlayerItemStatus now, PlayerItemStatus before) { changes.emplace_back(now, before); });

    ASSERT_TRUE(runUntil([&] { return !changes.empty(); }));
    // Some more turns of the loop, so that a second, unwanted status change would show up in the
    // list.
    runFor(0.1);
    EXPECT_EQ(changes, (decltype(changes){{PlayerItemStatus::readyToPlay, PlayerItemStatus::unknown}}));
    EXPECT_NEAR(item->duration(), 2.0, kLengthTolerance);
    EXPECT_EQ(item->presentationSize(), (ImageSize{64, 112}));
    EXPECT_TRUE(item->error().empty());
    // Two items on the same file must still differ, because the end notice tells which item ended
    // by this identifier alone.
    EXPECT_NE(item->identifier(), PlayerItem::create(folder_ / "clip.mp4")->identifier());
}

TEST_F(MoviePlayerItem, FilesWithoutAPictureFailWithAReason) {
    writeSound(folder_ / "sound.m4a", 440.0, 44100, 1, 1.0);
    std::ofstream(folder_ / "garbage.mp4") << std::string(4096, 'x');
    // The stream is a temporary that creates the file and closes it at once, leaving zero bytes.
    // Of the four names below, missing.mp4 is the one never written.
    std::ofstream(folder_ / "empty.mp4");
    for (const char* name : {"missing.mp4", "sound.m4a", "garbage.mp4", "empty.mp4"}) {
        SCOPED_TRACE(name);
        auto item = PlayerItem::create(folder_ / name);
        std::vector<std::pair<PlayerItemStatus, PlayerItemStatus>> changes;
        // Records the new status first and the old one second, the order in which the expected
        // pairs are written.
        item->addStatusObserver([&](PlayerItemStatus now, PlayerItemStatus before) { changes.emplace_back(now, before); });
        ASSERT_TRUE(runUntil([&] { return !changes.empty(); }));
        EXPECT_EQ(changes, (decltype(changes){{PlayerItemStatus::failed, PlayerItemStatus::unknown}}));
        EXPECT_FALSE(item->error().empty());
        EXPECT_TRUE(std::isnan(item->duration()));

        // A player on it has nothing to play and says why.
        auto player = MediaPlayer::create(item);
        // The item has already failed by now, so the player must know it without another turn of
        // the loop: the rate stays 0 and the error is the item's own text.
        player->play();
        EXPECT_EQ(player->rate(), 0.0f);
        EXPECT_EQ(player->error(), item->error());
    }
}

TEST_F(MoviePlayerItem, AnObserverRemovedByAnEarlierOneIsNotCalled) {
    writeRecording(folder_ / "clip.mp4", {64, 112, 15, false});
    auto item = PlayerItem::create(folder_ / "clip.mp4");
    int laterCalls = 0;
    // Only a placeholder. The first observer captures this variable by reference, and the real
    // token is stored in it before the loop runs and any observer is called.
    PlayerItem::ObserverToken later = 0;
    // Observers are called in the order they were added, so this one removes its successor in the
    // middle of the same round. The item must notice that and not work through a list taken
    // beforehand.
    item->addStatusObserver([&](PlayerItemStatus, PlayerItemStatus) { item->removeStatusObserver(later); });
    later = item->addStatusObserver([&](PlayerItemStatus, PlayerItemStatus) { ++laterCalls; });
    ASSERT_TRUE(runUntil([&] { return item->status() != PlayerItemStatus::unknown; }));
    EXPECT_EQ(laterCalls, 0);
}

TEST_F(MoviePlayerItem, LettingGoWhileLoadingIsClean) {
    writeRecording(folder_ / "clip.mp4");
    // The only reference here dies at the end of this statement, while loading may still be under
    // way. The loop then runs so that a late result finds its item gone; the test passes if
    // nothing crashes or is reported by a sanitizer.
    PlayerItem::create(folder_ / "clip.mp4");
    runFor(0.2);
}

using MoviePlayer = MovieTest;

// Counts pictures exactly. Each seek is followed by a wait for its own picture, so the next count
// cannot be reached by a late one from before.
TEST_F(MoviePlayer, APausedPlayerShowsOnePictureWhenReadyAndOneAfterEachSeek) {
    writeRecording(folder_ / "clip.mp4");
    auto player = MediaPlayer::create(PlayerItem::create(folder_ / "clip.mp4"));
    Screen screen(*player);

    ASSERT_TRUE(runUntil([&] { return !screen.pictures.empty(); }));
    // Long enough for about nine frames at 30 per second, so a player that ran on while paused
    // would show more than one.
    runFor(0.3);
    ASSERT_EQ(screen.pictures.size(), 1u);
    EXPECT_TRUE(isEarly(screen.last()));
    EXPECT_EQ(player->rate(), 0.0f);
    EXPECT_EQ(player->currentTime(), 0.0);

    player->seek(1.5);
    ASSERT_TRUE(runUntil([&] { return screen.pictures.size() == 2; }));
    EXPECT_TRUE(isLate(screen.last()));
    EXPECT_DOUBLE_EQ(player->currentTime(), 1.5);

    player->seek(0.0);
    ASSERT_TRUE(runUntil([&] { return screen.pictures.size() == 3; }));
    EXPECT_TRUE(isEarly(screen.last()));
    EXPECT_EQ(player->currentTime(), 0.0);

    // Beyond the end: the last picture, and the time kept within the item.
    player->seek(60.0);
    ASSERT_TRUE(runUntil([&] { return screen.pictures.size() == 4; }));
    EXPECT_TRUE(isLate(screen.last()));
    // A target of 60 s is cut to the clip's length, so the time reads about 2.0 and not the number
    // asked for.
    EXPECT_NEAR(player->currentTime(), 2.0, kLengthTolerance);

    runFor(0.3);
    EXPECT_EQ(screen.pictures.size(), 4u);
    EXPECT_EQ(screen.last().width, 64);
}

TEST_F(MoviePlayer, ASeekBeforeTheItemIsReadyChoosesTheFirstPicture) {
    writeRecording(folder_ / "clip.mp4");
    const struct {
        double target;
        double expected;  // kept within the clip once its length is known
    } cases[] = {{1.5, 1.5}, {60.0, 2.0}};
    for (const auto& seek : cases) {
        SCOPED_TRACE(seek.target);
        auto player = MediaPlayer::create(PlayerItem::create(folder_ / "clip.mp4"));
        Screen screen(*player);
        // Comes before the loop has run, so the item cannot be ready and the player has to
        // remember the target. Both targets lead into the blue last second; a forgotten seek would
        // show the green picture from the start.
        player->seek(seek.target);
        ASSERT_TRUE(runUntil([&] { return !screen.pictures.empty(); }));
        EXPECT_TRUE(isLate(screen.last()));
        EXPECT_NEAR(player->currentTime(), seek.expected, kLengthTolerance);
    }
}

// The cases combine clips with and without sound with end times before, at and past the clip's
// end, because a clip without sound gives the player no audio to keep time by.
struct EndCase {
    const char* name;
    bool sound;
    double endTime;   // set on the item; 0 plays to the natural end
    double expected;  // where the player stops
};

class MoviePlayerEnd : public MovieTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(MoviePlayerEnd, PlaysToTheEndOncePausesThereAndTellsWhichItem) {
    const EndCase& end = GetParam();
    writeRecording(folder_ / "clip.mp4", {64, 112, 60, end.sound});
    auto item = readyItem(folder_ / "clip.mp4");
    item->setForwardPlaybackEndTime(end.endTime);
    auto player = MediaPlayer::create(item);
    Screen screen(*player);
    std::vector<NotificationCenter::UserInfo> ends;
    // Declared after the vector its handler fills, so it is destroyed first and no notice can
    // reach a vector that is gone.
    ScopedObservation observation(NotificationCenter::defaultCenter(), kPlayerItemDidPlayToEndTime,
                                  [&](const NotificationCenter::UserInfo& info) { ends.push_back(info); });

    // Waits for the paused player's picture first. It counts towards the total below, where more
    // than 2 therefore means at least two came during play.
    ASSERT_TRUE(runUntil([&] { return !screen.pictures.empty(); }));
    player->play();
    EXPECT_EQ(player->rate(), 1.0f);
    ASSERT_TRUE(runUntil([&] { return !ends.empty(); }));
    // Checked as soon as the notice is in, so the player must have stopped by the time it tells of
    // the end.
    EXPECT_EQ(player->rate(), 0.0f);
    // Time for a second notice or a restart to appear; the count and the rate are checked after
    // it.
    runFor(0.5);

    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(ends[0], (NotificationCenter::UserInfo{{kPlayerItemKey, item->identifier()}}));
    EXPECT_EQ(player->rate(), 0.0f);
    EXPECT_NEAR(player->currentTime(), end.expected, kLengthTolerance);
    // Pictures came while playing, the last one from the right part of the clip.
    EXPECT_GT(screen.pictures.size(), 2u);
    // An end time of 1.0 lies below the limit of about 1.057, so the last picture must still be
    // green. A stop at 2.0 calls for blue.
    EXPECT_TRUE(end.expected < 1.0 + kLengthTolerance ? isEarly(screen.last()) : isLate(screen.last()));
    EXPECT_TRUE(player->error().empty());
}

INSTANTIATE_TEST_SUITE_P(Movie, MoviePlayerEnd,
                         ::testing::Values(EndCase{"SoundClockToEndTime", true, 1.0, 1.0},
                                           EndCase{"WallClockToEndTime", false, 1.0, 1.0},
                                           EndCase{"SoundClockToNaturalEnd", true, 0.0, 2.0},
                                           EndCase{"EndTimePastTheEnd", false, 5.0, 2.0}),
                         [](const ::testing::TestParamInfo<EndCase>& test) { return std::string(test.param.name); });

TEST_F(MoviePlayer, PauseHoldsThePositionAndPlayGoesOnFromIt) {
    writeRecording(folder_ / "clip.mp4");
    auto player = MediaPlayer::create(readyItem(folder_ / "clip.mp4"));
    player->play();
    ASSERT_TRUE(runUntil([&] { return player->currentTime() > 0.3; }));
    player->pause();
    EXPECT_EQ(player->rate(), 0.0f);
    const double held = player->currentTime();
    EXPECT_LT(held, 2.0);
    runFor(0.4);
    // Compared exactly: a paused player must keep a fixed position, since one worked out from a
    // running clock would have moved on by 0.4 s.
    EXPECT_EQ(player->currentTime(), held);

    int ends = 0;
    // Observed only from here on, so the count covers the second stretch of play alone.
    ScopedObservation observation(NotificationCenter::defaultCenter(), kPlayerItemDidPlayToEndTime,
                                  [&](const NotificationCenter::UserInfo&) { ++ends; });
    player->play();
    ASSERT_TRUE(runUntil([&] { return ends == 1; }));
    EXPECT_NEAR(player->currentTime(), 2.0, kLengthTolerance);
}

TEST_F(MoviePlayer, ReplacingTheItemShowsTheNewMovieFromItsStart) {
    writeRecording(folder_ / "first.mp4");
    writeRecording(folder_ / "second.mp4", {32, 48, 60, false});
    auto player = MediaPlayer::create(readyItem(folder_ / "first.mp4"));
    Screen screen(*player);
    ASSERT_TRUE(runUntil([&] { return !screen.pictures.empty(); }));
    // Moves away from zero first; otherwise the time of 0.0 after the replacement would prove
    // nothing.
    player->seek(1.5);
    ASSERT_TRUE(runUntil([&] { return screen.pictures.size() == 2; }));

    auto second = PlayerItem::create(folder_ / "second.mp4");
    player->replaceCurrentItem(second);
    EXPECT_EQ(player->currentItem(), second);
    // Read before the loop runs again, so the position must be reset by the call itself and not
    // when the second movie has loaded.
    EXPECT_EQ(player->currentTime(), 0.0);
    // The second clip is 32 pixels wide and the first 64, so the width tells whose picture was
    // shown last.
    ASSERT_TRUE(runUntil([&] { return screen.last().width == 32; }));
    EXPECT_TRUE(isEarly(screen.last()));
    EXPECT_EQ(player->rate(), 0.0f);

    // Ends are told for the item now playing.
    std::vector<std::string> ended;
    ScopedObservation observation(NotificationCenter::defaultCenter(), kPlayerItemDidPlayToEndTime,
                                  [&](const NotificationCenter::UserInfo& info) { ended.push_back(info.at(kPlayerItemKey)); });
    // Set on an item the player already holds, so the player has to take up an end time that
    // changes after the item was handed over.
    second->setForwardPlaybackEndTime(0.3);
    player->play();
    ASSERT_TRUE(runUntil([&] { return !ended.empty(); }));
    EXPECT_EQ(ended, std::vector<std::string>{second->identifier()});

    // To nothing: no more pictures, nothing to play.
    player->replaceCurrentItem(nullptr);
    // Taken after the item is removed and before the loop runs, so even a picture already waiting
    // in the queue would count as one too many.
    const size_t shown = screen.pictures.size();
    player->play();
    runFor(0.3);
    EXPECT_EQ(screen.pictures.size(), shown);
    EXPECT_EQ(player->rate(), 0.0f);
}

TEST_F(MoviePlayer, LettingGoWhilePlayingStopsItsThreadAndItsPictures) {
    writeRecording(folder_ / "clip.mp4");
    auto player = MediaPlayer::create(readyItem(folder_ / "clip.mp4"));
    int shown = 0;
    player->setFrameHandler([&shown](std::shared_ptr<const RgbaImage>) { ++shown; });
    player->play();
    // Three pictures arrive within the first tenths of a second of a 2 s clip, so the player is
    // let go in the middle of playing.
    ASSERT_TRUE(runUntil([&] { return shown >= 3; }));
    player.reset();
    // The loop does not run between the release and this line. A picture queued by the playing
    // thread but not yet delivered must therefore be dropped as well, or the count would rise.
    const int atRelease = shown;
    runFor(0.3);
    EXPECT_EQ(shown, atRelease);
}

}  // namespace
}  // namespace zanvio
