/*
 * Drives the capture screen through its own actions and checks what it shows while idle, while
 * recording, while the movie is made, and after a success or a failure. The tests push the screen
 * with open(); those that record use press() and then let the queue in screens_ run until the
 * awaited state appears. Screen changes are worked off that queue, so a check placed before the
 * drain or the wait would see the older state. The navigation stack shows where the user ends up:
 * on the playback screen after a finished movie, still on the capture screen after a failed one.
 */
#include <gtest/gtest.h>

#include "camera/camera_device.h"
#include "capture/capture_pipeline.h"
#include "capture/recording_controller.h"
#include "capture/screens/capture_screens.h"
#include "capture/screens/capture_vc.h"
#include "library/screens/library_screens.h"
#include "library/screens/photo_vc.h"
#include "shell/localization.h"
#include "tests/capture/screens/capture_screen_fixture.h"
#include "tests/support/screen_environment.h"
#include "tests/support/selection_lists_fixture.h"

namespace zanvio {
namespace {

namespace fs = std::filesystem;

class CaptureScreen : public testing::CaptureScreenFixture {
protected:
    std::shared_ptr<CaptureVC> open() {
        auto capture = push();
        screens_.drain();
        return capture;
    }

    // One action serves for both starting and stopping, so what a press does depends on the state
    // the screen is in. The drain lets the queued reactions finish before the caller checks
    // anything.
    void press(CaptureVC& capture) {
        capture.perform("btnRecordActionHandle");
        screens_.drain();
    }

};

TEST_F(CaptureScreen, ShowsTheLivePictureAtTheSizeItIsShown) {
    auto capture = open();
    EXPECT_EQ(capture->gpuPreviewView.tag.get(), CaptureVC::kPreviewTag);
    EXPECT_EQ(capture->heightOfNavigationBar.constant.get(), 64.0) << "a 667-point phone";
    EXPECT_TRUE(capture->btnFlash.hidden.get()) << "the front camera has no torch";
    EXPECT_FALSE(capture->gpuContainerView.hidden.get());
    EXPECT_TRUE(capture->collectionContainerView.hidden.get());
    EXPECT_TRUE(capture->visualProgressViewContainer.hidden.get());

    capture->gpuPreviewView.shownPixelWidth.set(180);
    capture->gpuPreviewView.shownPixelHeight.set(320);
    // The wait below ends only at three or more pictures past this count: with 7 shown so far it
    // needs 10.
    const int before = capture->gpuPreviewView.framesShown.get();
    // Frames that were rendered before the size was known may still be on their way.
    ASSERT_TRUE(screens_.queue.pumpUntil([&] { return capture->gpuPreviewView.framesShown.get() > before + 2; }, 20.0, 0.0));
    const auto& frame = capture->gpuPreviewView.frame.get().picture;
    ASSERT_NE(frame, nullptr);
    // One pixel of rounding upwards is allowed: 180 or 181 wide and 320 or 321 high pass, while a
    // picture smaller than the shown area fails.
    EXPECT_LE(frame->width, 181);
    EXPECT_GE(frame->width, 180);
    EXPECT_GE(frame->height, 320);
    EXPECT_LE(frame->height, 321);

    capture->perform("btnFlipCamera");
    screens_.drain();
    EXPECT_TRUE(capture->btnFlash.hidden.get()) << "a camera without a torch shows no torch button, front or back";
}

TEST_F(CaptureScreen, TapsStartAndStopTheRecordingWhichEndsOnThePlaybackScreen) {
    auto capture = open();
    press(*capture);
    // During a recording the back and flip buttons are hidden, but the face filter button is only
    // disabled, so it is checked through its interaction flag.
    EXPECT_TRUE(capture->btnCameraRecord.selected.get());
    EXPECT_FALSE(capture->viewTimer.hidden.get());
    EXPECT_EQ(capture->lblTimer.text.get(), "00:00");
    EXPECT_TRUE(capture->btnBack.hidden.get());
    EXPECT_TRUE(capture->btnFlipCamera.hidden.get());
    EXPECT_FALSE(capture->btnFaceFilter.userInteractionEnabled.get());

    // The clock follows real time here, so the camera has frames to record, however busy the machine.
    ASSERT_TRUE(screens_.queue.pumpUntil(
        [&] { return capture->lblTimer.text.get() != "00:00" && capture->recorder()->framesRecorded() >= 5; }, 60.0,
        0.02));
    press(*capture);
    EXPECT_FALSE(capture->visualProgressViewContainer.hidden.get());
    EXPECT_FALSE(capture->view.userInteractionEnabled.get()) << "touches wait for the movie";
    EXPECT_FALSE(capture->btnCameraRecord.selected.get());
    EXPECT_TRUE(capture->viewTimer.hidden.get());
    EXPECT_FALSE(capture->btnBack.hidden.get());
    // The action is called by name and not through a touch, so the disabled view alone does not
    // hold it back.
    press(*capture);
    EXPECT_FALSE(capture->recorder()->isRecording()) << "a tap while the movie is made starts nothing";

    // The cast doubles as the arrival check, because it gives null as long as another kind of
    // screen is on top.
    ASSERT_TRUE(screens_.queue.pumpUntil([&] { return std::dynamic_pointer_cast<PhotoVC>(stack_->topViewController()) != nullptr; },
                                         120.0, 0.25));
    auto photo = std::dynamic_pointer_cast<PhotoVC>(stack_->topViewController());
    // This must stop the test when it fails, since the following lines dereference the optional.
    ASSERT_TRUE(photo->moviePath.has_value());
    EXPECT_TRUE(fs::exists(*photo->moviePath));
    EXPECT_EQ(photo->moviePath->parent_path(), screens_.documents());
    EXPECT_TRUE(photo->comeFromCapture);
    // The covered capture screen must have its touches back as well, or it would not answer once
    // the user returns to it.
    EXPECT_TRUE(capture->view.userInteractionEnabled.get());

    // "Create another" goes back to the capture screen: the overlay is gone, the controls answer.
    photo->perform("btnCreateAnother");
    screens_.drain();
    EXPECT_EQ(stack_->topViewController(), capture);
    EXPECT_TRUE(capture->visualProgressViewContainer.hidden.get());
    EXPECT_TRUE(capture->btnFaceFilter.userInteractionEnabled.get());
}

// A making that fails tells the user why, and the screen can record again.
TEST_F(CaptureScreen, AFailedMakingShowsItsReasonAndTheScreenStaysUsable) {
    auto capture = open();
    // The rendered voice's place, in the home's tmp/ beside the documents, is taken.
    fs::create_directories(screens_.documents().parent_path() / "tmp" / "mixLoopProcessed.m4a" / "in the way");
    // The path just made is a folder with another folder inside, so it can neither be opened as a
    // file nor be taken away by a plain, non-recursive remove.
    press(*capture);
    // With frames in hand, the failure comes from the blocked voice file and not from an empty
    // recording.
    ASSERT_TRUE(screens_.queue.pumpUntil([&] { return capture->recorder()->framesRecorded() >= 5; }, 60.0, 0.02));
    screens_.queue->advance(1.0);
    press(*capture);
    ASSERT_TRUE(screens_.queue.pumpUntil([&] { return testing::ScreenEnvironment::shownAlert() != nullptr; }, 120.0, 0.25));
    auto alert = testing::ScreenEnvironment::shownAlert();
    EXPECT_EQ(alert->lblTitle.text.get(), localized("KError"));
    // Only the beginning is compared, so further detail after the localized text does not matter.
    EXPECT_TRUE(alert->lblMessage.text.get().starts_with(localized("KMakingFailedVoice"))) << alert->lblMessage.text.get();
    EXPECT_TRUE(alert->tapAction(localized("KOkay")));
    screens_.drain();
    EXPECT_EQ(stack_->topViewController(), capture);
    EXPECT_TRUE(capture->visualProgressViewContainer.hidden.get());
    EXPECT_TRUE(capture->view.userInteractionEnabled.get());
    EXPECT_TRUE(capture->btnFaceFilter.userInteractionEnabled.get());

    // Had the failed making left its busy state behind, this press would be ignored, as a press
    // during a making is.
    press(*capture);
    EXPECT_TRUE(capture->recorder()->isRecording()) << "the next tap records again";
}

}  // namespace
}  // namespace zanvio
