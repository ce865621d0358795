/*
 * Runs the playback screen at the top of a three-deep navigation stack and checks its controls,
 * alerts and effects on files. The main switch is whether the movie comes from a fresh recording
 * or from the library: it decides the layout, whether the opening is counted and announced, who
 * learns of a deletion and where the back button leads. Reading a movie, saving it and making a
 * watermarked copy finish later, so tests pump until a visible result appears. Work already queued
 * is drained, and delayed work is reached by advancing the queue's clock. The fixture counts
 * rating prompts and settings openings instead of performing them.
 */
#include <gtest/gtest.h>

#include "base/log.h"
#include "base/notification_center.h"
#include "library/screens/photo_vc.h"
#include "library/video_library.h"
#include "library/watermarked_copy.h"
#include "shell/localization.h"
#include "shell/parent_view_controller.h"
#include "shell/user_defaults.h"
#include "tests/support/screen_environment.h"
#include "ui/activity_view_controller.h"
#include "ui/application.h"
#include "ui/navigation_controller.h"

namespace zanvio {
namespace {

namespace fs = std::filesystem;

// The fixture keeps this object alive with a shared pointer, because the screen's own reference to
// its delegate is weak.
struct CountingDelegate : PhotoVCDelegate {
    void didDeleteVideo() override { ++deletions; }
    int deletions = 0;
};

// A stack of home, a middle screen and the playback screen on top.
class PlaybackScreen : public ::testing::Test {
protected:
    PlaybackScreen() {
        auto& application = ui::Application::shared();
        application.setSettingsOpener([this] { ++settingsOpened_; });
        application.setReviewPrompter([this](ui::Window&) { ++reviewPrompts_; });
        stack_ = std::make_shared<ui::NavigationController>(std::make_shared<ParentViewController>("HomeVC"));
        application.keyWindow().setRootViewController(stack_);
        // The middle screen makes the two ways back distinguishable: going home leaves one
        // controller, going one back leaves two.
        stack_->pushViewController(std::make_shared<ParentViewController>("CaptureVC"), false);
    }

    // The path, the origin and the delegate are set before the push, because the screen acts on
    // them as it opens; the watch count, for one, has already changed when this returns. An empty
    // path opens the screen without a video. A delegate is given only for library videos, so a
    // fresh recording has to report its deletion another way.
    std::shared_ptr<PhotoVC> open(std::optional<fs::path> path, bool fromCapture) {
        auto photo = std::make_shared<PhotoVC>();
        photo->moviePath = std::move(path);
        photo->comeFromCapture = fromCapture;
        if (!fromCapture) {
            photo->delegate = delegate_;
        }
        stack_->pushViewController(photo, true);
        return photo;
    }

    // One action serves several buttons and reads the sender's tag to tell them apart: for
    // btnDownloadActions, 1 saves and 2 shares. The button is a local, so it is valid only during
    // the call.
    void tapWithTag(PhotoVC& photo, const std::string& action, int tag) {
        ui::Button sender;
        sender.tag.set(tag);
        photo.perform(action, {&sender, {}});
    }

    // As the first member it is destroyed last, after the stack and the screens on it.
    testing::ScreenEnvironment screens_;
    std::shared_ptr<ui::NavigationController> stack_;
    std::shared_ptr<CountingDelegate> delegate_ = std::make_shared<CountingDelegate>();
    int settingsOpened_ = 0;
    int reviewPrompts_ = 0;
};

struct EndTimeCase {
    int frames;
    double expectedEnd;
};

class PlaybackEndTime : public PlaybackScreen, public ::testing::WithParamInterface<EndTimeCase> {};

TEST_P(PlaybackEndTime, LeavesTheEndCardOutInWholeSeconds) {
    const auto movie = screens_.writeMovie("100_Zanvio.mp4", GetParam().frames, 10);
    auto photo = open(movie, false);
    // The end time stays empty until the movie has been read, which happens after the screen
    // opens.
    ASSERT_TRUE(screens_.pumpUntil([&] { return photo->playbackEndTime.has_value(); }));
    EXPECT_EQ(*photo->playbackEndTime, GetParam().expectedEnd);
    ASSERT_NE(photo->player, nullptr);
    ASSERT_NE(photo->player->currentItem(), nullptr);
    // The same limit must reach the player's item, since that is what makes playback stop before
    // the end card.
    EXPECT_EQ(photo->player->currentItem()->forwardPlaybackEndTime(), GetParam().expectedEnd);
    EXPECT_EQ(photo->player->rate(), 0.0f) << "playback waits for the user";
}

// At 10 frames a second, 104 frames last 10.4 seconds; dropping the fraction and taking off 3
// gives 7. 60 frames give 6 - 3 = 3. 25 frames last 2.5 seconds, less than the end card, so the
// result stops at 0 instead of going negative.
INSTANTIATE_TEST_SUITE_P(Movies, PlaybackEndTime,
                         ::testing::Values(EndTimeCase{104, 7.0}, EndTimeCase{25, 0.0}, EndTimeCase{60, 3.0}));

TEST_F(PlaybackScreen, WatermarkToggleKeepsButtonAndPreviewInStep) {
    auto photo = open(std::nullopt, false);
    // Three taps cover both directions and a repeat of the first, whichever state the button
    // starts in.
    for (int tap = 0; tap < 3; ++tap) {
        const bool before = photo->btnWaterMark.selected;
        photo->perform("btnWaterMark");
        EXPECT_NE(photo->btnWaterMark.selected.get(), before);
        // The label is hidden exactly when the button is not selected, so a change to one without
        // the other fails here.
        EXPECT_EQ(photo->lblWaterMark.hidden.get(), !photo->btnWaterMark.selected.get());
    }
}

// The play button shows what a tap on it does: pause while the video plays, play otherwise.
TEST_F(PlaybackScreen, ThePlayButtonShowsWhatATapDoes) {
    auto photo = open(screens_.writeMovie("100_Zanvio.mp4", 30, 30), false);
    ASSERT_TRUE(screens_.pumpUntil([&] { return photo->playbackEndTime.has_value(); }));
    // Both pictures are set once; from then on the selected flag alone chooses which one is shown.
    EXPECT_EQ(photo->btnPlayAction.image.get().name, "ic_play");
    EXPECT_EQ(photo->btnPlayAction.selectedImage.get().name, "ic_pause");
    // Builds a closure for the table: the action name is copied into it, while the screen is held
    // by reference and outlives the steps.
    const auto press = [&photo](const char* action) { return [&photo, action] { photo->perform(action); }; };
    struct Step {
        const char* what;
        std::function<void()> act;
        bool playing;
    };
    // The steps build on each other. Play and pause are the same action, told apart by the state
    // the step before left, and the replay has the video running again so that going to the
    // background has something to stop.
    const Step steps[] = {
        {"play", press("btnPlayerActionHandler"), true},
        {"pause", press("btnPlayerActionHandler"), false},
        {"replay", press("btnRePlayerActionHandler"), true},
        {"to the background", [] { NotificationCenter::defaultCenter().post(ui::kApplicationDidEnterBackground); }, false},
    };
    for (const Step& step : steps) {
        step.act();
        // Checks the player and the button separately, as either could change without the other.
        EXPECT_EQ(photo->player->rate() != 0.0f, step.playing) << step.what;
        EXPECT_EQ(photo->btnPlayAction.selected.get(), step.playing) << step.what;
    }
}

// The preview's watermark is placed as the copy places it, whichever constraint is active.
TEST_F(PlaybackScreen, WatermarkPreviewSitsWhereTheCopyPutsIt) {
    for (const bool fromCapture : {true, false}) {
        auto photo = open(std::nullopt, fromCapture);
        EXPECT_EQ(photo->bottomOfWatermarkWithCreateAnother.active.get(), fromCapture);
        EXPECT_EQ(photo->bottomOfWatermarkWithSuperView.active.get(), !fromCapture);
        // Both margins are checked for each origin, including the one on the inactive constraint,
        // so the label keeps its distance whichever is switched on.
        EXPECT_EQ(photo->bottomOfWatermarkWithCreateAnother.constant.get(), kWatermarkBottomMargin);
        EXPECT_EQ(photo->bottomOfWatermarkWithSuperView.constant.get(), kWatermarkBottomMargin);
        EXPECT_EQ(photo->lblWaterMark.fontSize.get(), kWatermarkPointSize);
        // Takes the screen off again so that the next round starts from the same two controllers.
        stack_->popViewController(false);
    }
}

TEST_F(PlaybackScreen, FreshVideosAreCountedAndAnnouncedWithoutAskingForARating) {
    std::vector<std::string> sources;
    // Observes before the first opening, because the announcement is made as the screen opens.
    ScopedObservation updates(NotificationCenter::defaultCenter(), kHomePageDataUpdated,
                              [&sources](const auto& info) { sources.push_back(info.at(kNotificationSourceKey)); });
    for (int opening = 1; opening <= 4; ++opening) {
        auto photo = open(std::nullopt, true);
        EXPECT_EQ(UserDefaults::standard().integerForKey(kVideoWatchCount), opening);
        EXPECT_FALSE(photo->viewCreateAnother.hidden.get());
        EXPECT_EQ(photo->topOfVideo.constant.get(), 10.0);
        // Moves the queue's clock a second on, so that a rating request scheduled with a short
        // delay would show up here.
        screens_.queue->advance(1.0);
        EXPECT_EQ(reviewPrompts_, 0) << "a movie only watched is no reason to ask; opening " << opening;
        stack_->popViewController(false);
    }
    // Four openings give exactly four announcements, one apiece, and all name the same source.
    EXPECT_EQ(sources, std::vector<std::string>(4, "PhotoVC"));
}

TEST_F(PlaybackScreen, LibraryVideosAreNeitherCountedNorAnnounced) {
    int updates = 0;
    ScopedObservation watch(NotificationCenter::defaultCenter(), kHomePageDataUpdated, [&updates](const auto&) { ++updates; });
    auto photo = open(std::nullopt, false);
    screens_.queue->advance(1.0);
    EXPECT_EQ(updates, 0);
    EXPECT_EQ(reviewPrompts_, 0);
    // The key must not exist at all; reading it as a number could not tell a missing count from a
    // stored zero.
    EXPECT_FALSE(UserDefaults::standard().hasValue(kVideoWatchCount));
    EXPECT_TRUE(photo->viewCreateAnother.hidden.get());
    // Without the panel for creating another video, the picture starts lower: 72 instead of the 10
    // used after a recording.
    EXPECT_EQ(photo->topOfVideo.constant.get(), 72.0);
}

TEST_F(PlaybackScreen, RefusedPhotoAccessAsksToGoToTheSettings) {
    screens_.answerPhotoPrompt(false);
    auto photo = open(screens_.writeMovie("100_Zanvio.mp4"), false);
    tapWithTag(*photo, "btnDownloadActions", 1);
    // The refusal is answered after the tap returns, so the alert has to be waited for.
    ASSERT_TRUE(screens_.pumpUntil([] { return testing::ScreenEnvironment::shownAlert() != nullptr; }));
    auto alert = testing::ScreenEnvironment::shownAlert();
    EXPECT_EQ(alert->lblTitle.text.get(), localized("KPermissionNeeded"));
    EXPECT_EQ(alert->lblMessage.text.get(), localized("KAllowPhotoAccess"));
    ASSERT_EQ(alert->actions().size(), 2u);
    EXPECT_EQ(alert->actions()[0].title, localized("KCancel"));
    EXPECT_EQ(alert->actions()[0].style, ui::AlertActionStyle::cancel);
    EXPECT_EQ(alert->actions()[1].title, localized("KGoToSettings"));
    EXPECT_TRUE(alert->tapAction(localized("KGoToSettings")));
    // The settings open from the queue after the alert's button is tapped, not during the tap.
    screens_.drain();
    EXPECT_EQ(settingsOpened_, 1);
    EXPECT_EQ(testing::ScreenEnvironment::shownAlert(), nullptr);
}

TEST_F(PlaybackScreen, SavingCopiesTheVideoIntoTheAlbumAndSaysSo) {
    screens_.answerPhotoPrompt(true);
    auto photo = open(screens_.writeMovie("100_Zanvio.mp4"), false);
    LogCapture log;
    tapWithTag(*photo, "btnDownloadActions", 1);
    ASSERT_TRUE(screens_.pumpUntil([] { return testing::ScreenEnvironment::shownAlert() != nullptr; }));
    auto alert = testing::ScreenEnvironment::shownAlert();
    EXPECT_EQ(alert->lblTitle.text.get(), localized("KSaved"));
    // The copy goes into an album folder of its own below the videos folder, and the message must
    // name that folder.
    const fs::path album = screens_.videos() / "Zanvio";
    EXPECT_EQ(alert->lblMessage.text.get(), localized("KVideoSaved") + "\n100_Zanvio.mp4\n" + album.string())
        << "the user learns the copy's name and folder";
    ASSERT_EQ(alert->actions().size(), 2u);
    EXPECT_EQ(alert->actions()[0].title, localized("KOkay"));
    EXPECT_EQ(alert->actions()[1].title, localized("KShowInFolder"));
    EXPECT_TRUE(log.contains("Video saved to Photos successfully!"));
    EXPECT_TRUE(fs::exists(album / "100_Zanvio.mp4"));

    EXPECT_EQ(reviewPrompts_, 0) << "no rating request over the saved message";
    EXPECT_TRUE(alert->tapAction(localized("KOkay")));
    screens_.drain();
    EXPECT_EQ(reviewPrompts_, 1) << "a kept movie asks for a rating once the message is read";

    // Saving again meets the first copy under the same name. The new one becomes "100_Zanvio
    // 2.mp4" and the first is not replaced.
    tapWithTag(*photo, "btnDownloadActions", 1);
    ASSERT_TRUE(screens_.pumpUntil([] { return testing::ScreenEnvironment::shownAlert() != nullptr; }));
    EXPECT_TRUE(testing::ScreenEnvironment::shownAlert()->tapAction(localized("KOkay")));
    screens_.drain();
    EXPECT_EQ(reviewPrompts_, 1) << "once for each version of the app";
    EXPECT_TRUE(fs::exists(album / "100_Zanvio 2.mp4"));
}

TEST_F(PlaybackScreen, SharingWithTheWatermarkWaitsForOneCopyAndOffersItUnderTheMoviesName) {
    auto photo = open(screens_.writeMovie("100_Zanvio.mp4", 30), false);
    // One tap turns the watermark on, so sharing has to make a marked copy first instead of
    // offering the movie itself.
    photo->perform("btnWaterMark");
    tapWithTag(*photo, "btnDownloadActions", 2);
    EXPECT_FALSE(photo->viewPreparingCopy.hidden.get());
    tapWithTag(*photo, "btnDownloadActions", 2);  // ignored while the copy is made

    // The preparing view hides when the copy is done, which makes it the signal that the sheet can
    // be looked for.
    ASSERT_TRUE(screens_.pumpUntil([&photo] { return photo->viewPreparingCopy.hidden.get(); }));
    auto sheet = std::dynamic_pointer_cast<ui::ActivityViewController>(stack_->presentedViewController());
    ASSERT_NE(sheet, nullptr);
    ASSERT_EQ(sheet->activityItems().size(), 1u);
    // The shared file has a fixed working name. The sheet shows the movie's own name and also uses
    // it for the copy saved below, so the user does not meet the working name.
    EXPECT_EQ(sheet->activityItems()[0].filename(), "watermarked.mp4");
    EXPECT_EQ(sheet->lblFileName.text.get(), "100_Zanvio.mp4");

    const auto folder = screens_.videos() / "chosen";
    fs::create_directories(folder);
    sheet->perform("btnSaveCopyWithFolder", {&sheet->btnSaveCopy, folder.string()});
    EXPECT_TRUE(fs::exists(folder / "100_Zanvio.mp4"));
    // The rating request needs both halves: something was saved from the sheet, and the sheet has
    // closed.
    sheet->perform("btnCloseWithSender");
    screens_.drain();
    EXPECT_EQ(reviewPrompts_, 1) << "a shared movie asks for a rating as the sheet closes";
}

TEST_F(PlaybackScreen, ClosingTheShareSheetWithoutSharingAsksNothing) {
    auto photo = open(screens_.writeMovie("100_Zanvio.mp4"), false);
    tapWithTag(*photo, "btnDownloadActions", 2);
    // No waiting is needed: with the watermark left off there is no copy to make, and the sheet is
    // presented during the tap.
    auto sheet = std::dynamic_pointer_cast<ui::ActivityViewController>(stack_->presentedViewController());
    ASSERT_NE(sheet, nullptr);
    sheet->perform("btnCloseWithSender");
    screens_.drain();
    EXPECT_EQ(stack_->presentedViewController(), nullptr);
    EXPECT_EQ(reviewPrompts_, 0);
}

TEST_F(PlaybackScreen, DeletingAFreshMovieTellsTheHomeScreen) {
    const auto movie = screens_.writeMovie("100_Zanvio.mp4");
    auto photo = open(movie, true);
    // Opening a fresh movie posts an update of its own. Draining first and observing afterwards
    // leaves the deletion as the one update counted.
    screens_.drain();
    int updates = 0;
    ScopedObservation watch(NotificationCenter::defaultCenter(), kHomePageDataUpdated, [&updates](const auto&) { ++updates; });
    photo->perform("btnDeleteVideo");
    photo->perform("btnDelete");
    EXPECT_FALSE(fs::exists(movie));
    EXPECT_EQ(updates, 1) << "opened after a recording, the screen has no delegate to tell";
}

TEST_F(PlaybackScreen, InlineDeleteConfirmsThenDeletesTellsAndLeaves) {
    const auto movie = screens_.writeMovie("100_Zanvio.mp4");
    auto photo = open(movie, false);
    photo->perform("btnDeleteVideo");
    EXPECT_FALSE(photo->viewDelete.hidden.get());
    // Cancelling closes the confirmation and touches neither the file nor the stack.
    photo->perform("btnCancel");
    EXPECT_TRUE(photo->viewDelete.hidden.get());
    EXPECT_TRUE(fs::exists(movie));
    EXPECT_EQ(stack_->viewControllers().size(), 3u);

    photo->perform("btnDeleteVideo");
    // Confirming removes the file, tells the delegate once, hides the panel and goes one screen
    // back, from three controllers to two.
    photo->perform("btnDelete");
    EXPECT_FALSE(fs::exists(movie));
    EXPECT_EQ(delegate_->deletions, 1);
    EXPECT_TRUE(photo->viewDelete.hidden.get());
    EXPECT_EQ(stack_->viewControllers().size(), 2u);
}

TEST_F(PlaybackScreen, DeletingWithoutAVideoDoesNothing) {
    auto photo = open(std::nullopt, false);
    photo->perform("btnDeleteVideo");
    photo->perform("btnDelete");
    EXPECT_EQ(delegate_->deletions, 0);
    // Without a path the confirmation has nothing to delete, so it stays open, the delegate hears
    // nothing and the screen is not left.
    EXPECT_FALSE(photo->viewDelete.hidden.get());
    EXPECT_EQ(stack_->viewControllers().size(), 3u);
}

// stackLeft counts the controllers that remain after going back, out of the three present while
// the screen is open.
struct BackCase {
    bool fromCapture;
    size_t stackLeft;
};

class PlaybackBack : public PlaybackScreen, public ::testing::WithParamInterface<BackCase> {};

TEST_P(PlaybackBack, FromCaptureGoesHomeFromTheLibraryOneBack) {
    // The pointer returned by open() lasts until the end of this statement, so the screen stays
    // alive while its own action removes it from the stack.
    open(std::nullopt, GetParam().fromCapture)->perform("btnBack");
    EXPECT_EQ(stack_->viewControllers().size(), GetParam().stackLeft);
}

INSTANTIATE_TEST_SUITE_P(Origins, PlaybackBack, ::testing::Values(BackCase{true, 1}, BackCase{false, 2}));

}  // namespace
}  // namespace zanvio
