#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include "base/log.h"
#include "base/os.h"
#include "camera/camera_device.h"
#include "capture/capture_pipeline.h"
#include "capture/recording_controller.h"
#include "effects/effects_manager.h"
#include "media/image_generator.h"
#include "media/media_asset.h"
#include "media/movie_writer.h"
#include "tests/support/audio_test_support.h"
#include "tests/support/capture_test_support.h"
#include "tests/support/movie_fixture.h"

namespace zanvio {
namespace {

namespace fs = std::filesystem;

class RecordingTest : public ::testing::Test {
protected:
    RecordingTest()
        : os_(OsEnvironment{folder_.path(), OperatingSystem::detect().resources, "x86_64", 2}),
          lists_(buildSelectionLists(EffectsManager::instance())) {
        CameraDevice::setDefaultDeviceName("pattern");
    }
    ~RecordingTest() override { CameraDevice::setDefaultDeviceName("demo"); }

    void start(int64_t filterId, bool withVoice = true) {
        EffectSelection selection;
        selection.selectedDistoration = lists_.arrDistortion.front();
        for (const auto& effect : lists_.arrEffect) {
            if (effect->effect->Id == filterId) {
                selection.selectedPhotoEffect = effect;
            }
        }
        if (withVoice) {
            selection.selectedAudioSound = lists_.arrAudio.front();
        }
        pipeline_ = std::make_shared<CapturePipeline>(selection, view_);
        recorder_ = std::make_shared<RecordingController>(pipeline_, view_);
        recorder_->setMakingFinishedHandler([this](std::optional<fs::path> movie) {
            finished_ = true;
            movie_ = std::move(movie);
        });
        pipeline_->load();
        queue_->drain();
        pipeline_->setCaptureActive(true);
    }

    void press() {
        recorder_->btnRecordActionHandle();
        queue_->drain();
    }

    testing::TemporaryFolder folder_;
    ScopedOsEnvironment os_;
    testing::VirtualMainQueue queue_;
    SelectionLists lists_;
    CaptureViewState view_;
    std::shared_ptr<CapturePipeline> pipeline_;
    std::shared_ptr<RecordingController> recorder_;
    bool finished_ = false;
    std::optional<fs::path> movie_;
};

TEST_F(RecordingTest, GuardTimesAndTimer) {
    start(0);
    press();
    EXPECT_TRUE(recorder_->isCameraRecording());
    EXPECT_TRUE(view_.recordButtonSelected.get());
    EXPECT_FALSE(view_.timerVisible.get()) << "the writer starts half a second later";
    ASSERT_NE(recorder_->videoRecording(), nullptr);
    EXPECT_EQ(recorder_->videoRecording()->size(), (ImageSize{390, 694})) << "rounded up to an even size";

    queue_->advance(0.5);
    EXPECT_TRUE(view_.timerVisible.get());
    EXPECT_TRUE(view_.backButtonHidden.get());
    EXPECT_TRUE(view_.flipButtonHidden.get());
    EXPECT_FALSE(view_.sideControlsEnabled.get());
    press();  // 0.5 s after the start: dropped
    EXPECT_TRUE(recorder_->isCameraRecording());

    queue_->advance(65.0);
    EXPECT_EQ(view_.timerText.get(), "01:05");

    // The making may end quickly (a writer without frames), so watch the overlay come up.
    auto overlayShown = std::make_shared<bool>(false);
    view_.progressHidden.observe([overlayShown](bool hidden) { *overlayShown = *overlayShown || !hidden; });
    press();
    EXPECT_FALSE(recorder_->isCameraRecording());
    EXPECT_EQ(view_.timerText.get(), "00:00");
    EXPECT_FALSE(view_.timerVisible.get());
    EXPECT_FALSE(view_.backButtonHidden.get());
    EXPECT_TRUE(*overlayShown);
    EXPECT_FALSE(view_.viewInteractionEnabled.get());
    queue_->advance(2.0);
    EXPECT_TRUE(view_.viewInteractionEnabled.get());
    EXPECT_TRUE(queue_.pumpUntil([&] { return finished_; }, 60.0));
}

TEST_F(RecordingTest, AMakingWithoutAVoiceReturnsToIdle) {
    start(0, false);
    press();
    queue_->advance(0.5);
    // A loaded machine may take a while for the first frame; without one there is nothing to voice.
    ASSERT_TRUE(queue_.pumpUntil([&] { return recorder_->videoRecording()->framesWritten() > 0; }, 30.0, 0.05));
    queue_->advance(1.0);
    LogCapture log;
    press();
    ASSERT_TRUE(queue_.pumpUntil([&] { return finished_; }, 30.0));
    queue_->drain();
    EXPECT_FALSE(movie_);
    EXPECT_TRUE(log.contains("no voice is selected")) << ::testing::PrintToString(log.lines());
    EXPECT_TRUE(view_.progressHidden.get());
    EXPECT_TRUE(view_.sideControlsEnabled.get());
    EXPECT_FALSE(view_.recordButtonSelected.get());
}

// A making that cannot start ends at once, back at idle, with one line saying why.
void expectEndedBeforeRecording(testing::VirtualMainQueue& queue, const CaptureViewState& view, const bool& finished,
                                const LogCapture& log, const std::string& reason) {
    ASSERT_TRUE(queue.pumpUntil([&] { return finished; }, 10.0));
    queue->drain();
    EXPECT_TRUE(log.contains(reason)) << reason << " in " << ::testing::PrintToString(log.lines());
    EXPECT_TRUE(view.sideControlsEnabled.get());
    EXPECT_FALSE(view.recordButtonSelected.get());
}

TEST_F(RecordingTest, FoldersThatCannotBeWrittenEndTheMakingBeforeItRecords) {
    const OsEnvironment original = OperatingSystem::environment();
    for (const int failure : {ENOSPC, EROFS}) {
        OsEnvironment injected = original;
        injected.folderWriteError = failure;
        OperatingSystem::override(injected);
        finished_ = false;
        start(0);
        LogCapture log;
        press();
        expectEndedBeforeRecording(queue_, view_, finished_, log,
                                   "cannot write " + OperatingSystem::documentsDirectory()->string() + ": " +
                                       std::strerror(failure));
        EXPECT_FALSE(movie_);
        EXPECT_FALSE(recorder_->isCameraRecording());
    }
    OperatingSystem::override(original);
}

TEST_F(RecordingTest, ASecondMakingInTheSameFolderWaitsBrieflyThenGivesWay) {
    start(0);
    press();
    ASSERT_TRUE(recorder_->isCameraRecording());

    CaptureViewState secondView;
    auto secondPipeline = std::make_shared<CapturePipeline>(pipeline_->selection(), secondView);
    auto second = std::make_shared<RecordingController>(secondPipeline, secondView);
    bool secondFinished = false;
    second->setMakingFinishedHandler([&](std::optional<fs::path> movie) {
        secondFinished = true;
        EXPECT_FALSE(movie);
    });
    secondPipeline->load();
    queue_->drain();
    LogCapture log;
    second->btnRecordActionHandle();
    expectEndedBeforeRecording(queue_, secondView, secondFinished, log, "another recording is being made");
    EXPECT_TRUE(recorder_->isCameraRecording()) << "the first making goes on";
}

TEST_F(RecordingTest, ARecordingBecomesAFinishedMovieWithItsEndCard) {
    start(16);
    press();
    queue_->advance(0.5);
    ASSERT_TRUE(queue_.pumpUntil([&] { return recorder_->videoRecording()->framesWritten() >= 30; }, 30.0, 0.05));
    queue_->advance(1.0);
    press();
    ASSERT_TRUE(queue_.pumpUntil([&] { return finished_; }, 120.0));
    ASSERT_TRUE(movie_) << "the making ended without a movie";
    EXPECT_EQ(movie_->parent_path(), *OperatingSystem::documentsDirectory());
    EXPECT_TRUE(movie_->filename().string().ends_with("_Zanvio.mp4"));

    const auto recording = MediaAsset::open(*OperatingSystem::temporaryDirectory() / "zanvio_temp.mov");
    const auto finished = MediaAsset::open(*movie_);
    ASSERT_TRUE(finished->isReadable()) << finished->loadError();
    EXPECT_EQ(finished->tracks(MediaType::video).size(), 1u);
    ASSERT_EQ(finished->tracks(MediaType::audio).size(), 1u) << "the voice and the filter's sound, mixed";
    // The pattern camera hums at 330 Hz into the microphone, and the normal voice keeps its pitch;
    // the filter's sound is found by laying its own samples over the mix's.
    const std::vector<float> heard = audiotest::readMono(*movie_);
    const double seconds = recording->duration().seconds();
    EXPECT_GT(audiotest::toneAmplitude(heard, 44100, 330.0, 0.2, seconds - 0.2), 0.1) << "the voice";
    const std::vector<float> filter = audiotest::readMono(OperatingSystem::resourcesDirectory() / "16_screen.m4a");
    EXPECT_NEAR(audiotest::gainOf(filter, heard, 44100, 0.2, seconds - 0.2), 1.0, 0.15) << "the filter's sound";
    EXPECT_NEAR(finished->duration().seconds(), recording->duration().seconds() + 3.0, 1.0 / 30 + 1024.0 / 44100);

    // Deep into the end card only the watermark shows.
    const RgbaImage card = ImageGenerator(finished).copyImage(MediaTime::fromSeconds(recording->duration().seconds() + 2.5));
    const RgbaImage watermark = loadPicture(OperatingSystem::resourcesDirectory() / "watermarkImage.png");
    const auto* cardCentre = card.pixel(card.width / 2, card.height / 2);
    const auto* markCentre = watermark.pixel(watermark.width / 2, watermark.height / 2);
    for (int c = 0; c < 3; ++c) {
        EXPECT_NEAR(cardCentre[c], markCentre[c], 24) << c;
    }
    EXPECT_TRUE(view_.progressHidden.get());
}

}  // namespace
}  // namespace zanvio
