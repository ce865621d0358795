#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <thread>

#include "base/file_lock.h"
#include "base/os.h"
#include "camera/camera_device.h"
#include "capture/capture_pipeline.h"
#include "capture/movie_composition.h"
#include "capture/recording_controller.h"
#include "effects/effects_manager.h"
#include "library/video_library.h"
#include "media/image_generator.h"
#include "media/media_asset.h"
#include "tests/support/audio_test_support.h"
#include "tests/support/capture_test_support.h"
#include "tests/support/movie_fixture.h"
#include "voice/voice_changer.h"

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

    void open(int64_t filterId, bool withVoice = true) {
        EffectSelection selection;
        selection.selectedDistortion = lists_.arrDistortion.front();
        for (const auto& effect : lists_.arrEffect) {
            if (effect->effect->Id == filterId) {
                selection.selectedPhotoEffect = effect;
            }
        }
        if (withVoice) {
            selection.selectedAudioSound = lists_.arrAudio.front();
        }
        pipeline_ = std::make_shared<CapturePipeline>(selection, view_);
        // Nothing shows the preview, as in the command-line program: the recording graph alone
        // costs enough on a sanitizer's build.
        pipeline_->setPreviewViewFactory(nullptr);
        recorder_ = std::make_shared<RecordingController>(pipeline_, view_);
        recorder_->setFinishedHandler([this](const MakingOutcome& outcome) { outcomes_.push_back(outcome); });
        pipeline_->load();
        queue_->drain();
        pipeline_->setCaptureActive(true);
    }

    // Starts, and waits (the clock following real time) until frames are being recorded. A slow
    // chain (a sanitizer's build, a busy machine) takes its time over them.
    void startRecording(int64_t frames) {
        ASSERT_FALSE(recorder_->start());
        ASSERT_TRUE(queue_.pumpUntil([&] { return recorder_->framesRecorded() >= frames; }, 120.0, 0.05));
    }

    bool finished() const { return !outcomes_.empty(); }

    fs::path temporary() const { return *OperatingSystem::temporaryDirectory(); }
    fs::path documents() const { return *OperatingSystem::documentsDirectory(); }

    testing::TemporaryFolder folder_;
    ScopedOsEnvironment os_;
    testing::VirtualMainQueue queue_;
    SelectionLists lists_;
    CaptureViewState view_;
    std::shared_ptr<CapturePipeline> pipeline_;
    std::shared_ptr<RecordingController> recorder_;
    std::vector<MakingOutcome> outcomes_;
};

TEST_F(RecordingTest, ARecordingRunsAtLeastItsMinimumLengthWithItsTimer) {
    open(0);
    ASSERT_FALSE(recorder_->start());
    EXPECT_TRUE(recorder_->isRecording());
    EXPECT_TRUE(view_.recordButtonSelected.get());
    EXPECT_TRUE(view_.timerVisible.get());
    EXPECT_TRUE(view_.backButtonHidden.get());
    EXPECT_TRUE(view_.flipButtonHidden.get());
    EXPECT_FALSE(view_.sideControlsEnabled.get());
    const auto again = recorder_->start();
    ASSERT_TRUE(again);
    EXPECT_EQ(again->step, MakingStep::start) << "one making at a time";
    // A frame in the writer, as the clock stands still: a recording without any fails as soon as
    // it stops, before the checks below could see the making go on.
    ASSERT_TRUE(queue_.pumpUntil([&] { return recorder_->framesRecorded() >= 1; }, 120.0, 0.0));

    queue_->advance(0.5);
    recorder_->stop();
    EXPECT_TRUE(recorder_->isRecording()) << "a stop within the first second takes effect at one second";
    queue_->advance(0.49);
    EXPECT_TRUE(recorder_->isRecording());
    queue_->advance(0.01);
    EXPECT_FALSE(recorder_->isRecording());
    EXPECT_TRUE(recorder_->isMaking());
    EXPECT_EQ(view_.timerText.get(), "00:00");
    EXPECT_FALSE(view_.timerVisible.get());
    EXPECT_FALSE(view_.backButtonHidden.get());
    EXPECT_FALSE(view_.recordButtonSelected.get());
    // The overlay covers the screen until the making ends, however long it takes.
    EXPECT_FALSE(view_.progressHidden.get());
    EXPECT_FALSE(view_.viewInteractionEnabled.get());
    ASSERT_TRUE(queue_.pumpUntil([&] { return finished(); }, 60.0));
    queue_->drain();
    EXPECT_EQ(outcomes_.size(), 1u);
    EXPECT_TRUE(view_.progressHidden.get());
    EXPECT_TRUE(view_.viewInteractionEnabled.get());
}

TEST_F(RecordingTest, TheTimerCountsMinutesAndSeconds) {
    open(0);
    ASSERT_FALSE(recorder_->start());
    queue_->advance(65.0);
    EXPECT_EQ(view_.timerText.get(), "01:05");
    recorder_->stop();
    EXPECT_EQ(view_.timerText.get(), "00:00");
    ASSERT_TRUE(queue_.pumpUntil([&] { return finished(); }, 60.0));
}

// Every making that started ends once, whichever step it stops at: one outcome naming the step,
// one fresh chain, the overlay down and the controls back, and the folder free for the next one.
TEST_F(RecordingTest, AFailureAtAnyStepEndsTheMakingOnce) {
    enum Folder { none, temporaryFolder, documentsFolder };
    struct Case {
        const char* label;
        MakingStep step;
        bool withVoice;
        // Where the step writes: a folder with something in it is put there before the stop.
        Folder folder;
        std::string name;
    };
    const Case cases[] = {
        {"the recording", MakingStep::recording, true, temporaryFolder, RecordingController::kRecordingFileName},
        {"no voice", MakingStep::soundExport, false, none, ""},
        {"the sound export", MakingStep::soundExport, true, temporaryFolder, RecordingController::kRecordedSoundFileName},
        {"the voice render", MakingStep::voiceRender, true, temporaryFolder, VoiceChanger::kOutputFileName},
        {"the composition", MakingStep::composition, true, documentsFolder, kUnclaimedMovieFileName},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        outcomes_.clear();
        open(0, c.withVoice);
        startRecording(5);
        const fs::path folder = c.folder == temporaryFolder ? temporary() : documents();
        const fs::path blocked = c.folder == none ? fs::path() : folder / c.name;
        if (!blocked.empty()) {
            fs::create_directories(blocked / "in the way");
        }
        const int builds = pipeline_->chainBuilds();
        queue_->advance(1.0);
        recorder_->stop();
        ASSERT_TRUE(queue_.pumpUntil([&] { return finished(); }, 60.0));
        queue_->advance(1.0);
        ASSERT_EQ(outcomes_.size(), 1u);
        EXPECT_FALSE(outcomes_[0].movie);
        ASSERT_TRUE(outcomes_[0].failure);
        EXPECT_EQ(outcomes_[0].failure->step, c.step) << outcomes_[0].failure->reason;
        EXPECT_EQ(pipeline_->chainBuilds(), builds + 1);
        EXPECT_TRUE(view_.progressHidden.get());
        EXPECT_TRUE(view_.sideControlsEnabled.get());
        EXPECT_TRUE(view_.viewInteractionEnabled.get());
        EXPECT_FALSE(view_.recordButtonSelected.get());
        EXPECT_FALSE(recorder_->isMaking());
        EXPECT_NE(FileLock::acquire(temporary() / RecordingController::kMakingLockFileName, 0.0), nullptr);
        if (!blocked.empty()) {
            fs::remove_all(blocked);
        }
    }
}

// The finished movie cannot take its name: it went missing between its export and its naming.
TEST_F(RecordingTest, AMovieThatCannotBeNamedEndsTheMakingOnce) {
    open(0);
    startRecording(5);
    queue_->advance(1.0);
    recorder_->stop();
    const fs::path unclaimed = documents() / kUnclaimedMovieFileName;
    // The export writes under a hidden name first; once that is there, the main queue has nothing
    // to do for the making until the export ends, so the clock may stand still.
    const auto exporting = [&] {
        for (const auto& entry : fs::directory_iterator(documents())) {
            if (entry.path().filename().string().starts_with("..unclaimed")) {
                return true;
            }
        }
        return fs::exists(unclaimed);
    };
    ASSERT_TRUE(queue_.pumpUntil(exporting, 60.0));
    for (int waited = 0; !fs::exists(unclaimed) && waited < 3000; ++waited) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ASSERT_TRUE(fs::remove(unclaimed));
    ASSERT_TRUE(queue_.pumpUntil([&] { return finished(); }, 30.0));
    ASSERT_EQ(outcomes_.size(), 1u);
    ASSERT_TRUE(outcomes_[0].failure);
    EXPECT_EQ(outcomes_[0].failure->step, MakingStep::naming) << outcomes_[0].failure->reason;
    EXPECT_TRUE(view_.progressHidden.get());
    EXPECT_TRUE(view_.sideControlsEnabled.get());
}

// A making that cannot start is refused with the reason, and nothing on the screen changes.
void expectRefused(const std::optional<MakingFailure>& refusal, const CaptureViewState& view, const std::string& reason) {
    ASSERT_TRUE(refusal);
    EXPECT_EQ(refusal->step, MakingStep::start);
    EXPECT_NE(refusal->reason.find(reason), std::string::npos) << refusal->reason;
    EXPECT_TRUE(view.sideControlsEnabled.get());
    EXPECT_FALSE(view.recordButtonSelected.get());
    EXPECT_TRUE(view.progressHidden.get());
}

TEST_F(RecordingTest, FoldersThatCannotBeWrittenRefuseTheStart) {
    const OsEnvironment original = OperatingSystem::environment();
    for (const int failure : {ENOSPC, EROFS}) {
        OsEnvironment injected = original;
        injected.folderWriteError = failure;
        OperatingSystem::override(injected);
        open(0);
        expectRefused(recorder_->start(), view_,
                      "cannot write " + documents().string() + ": " + std::strerror(failure));
        EXPECT_FALSE(recorder_->isMaking());
        EXPECT_TRUE(outcomes_.empty()) << "a refused start is no making";
    }
    OperatingSystem::override(original);
}

TEST_F(RecordingTest, ASecondMakingInTheSameFolderWaitsBrieflyThenGivesWay) {
    open(0);
    ASSERT_FALSE(recorder_->start());

    CaptureViewState secondView;
    auto secondPipeline = std::make_shared<CapturePipeline>(pipeline_->selection(), secondView);
    auto second = std::make_shared<RecordingController>(secondPipeline, secondView);
    secondPipeline->load();
    queue_->drain();
    expectRefused(second->start(), secondView, "another recording is being made");
    EXPECT_TRUE(recorder_->isRecording()) << "the first making goes on";
}

// A microphone that delivered nothing before the stop (a camera slow to start under load, or one
// without sound) leaves a recording without sound; the movie still comes, with a voice rendered
// from silence (the filter has no sound of its own).
TEST_F(RecordingTest, ARecordingWithoutSoundStillBecomesAMovie) {
    open(0);
    ASSERT_FALSE(recorder_->start());
    pipeline_->gpuVideoCamera()->setAudioEncodingTarget(nullptr);
    ASSERT_TRUE(queue_.pumpUntil([&] { return recorder_->framesRecorded() >= 5; }, 120.0, 0.05));
    queue_->advance(1.0);
    recorder_->stop();
    ASSERT_TRUE(queue_.pumpUntil([&] { return finished(); }, 120.0));
    ASSERT_EQ(outcomes_.size(), 1u);
    ASSERT_TRUE(outcomes_[0].movie) << outcomes_[0].failure->reason;

    const auto recording = MediaAsset::open(temporary() / RecordingController::kRecordingFileName);
    for (const AssetTrack& track : recording->tracks(MediaType::audio)) {
        EXPECT_EQ(track.timeRange.duration.value, 0) << "the recording was to have no sound";
    }
    const auto finishedMovie = MediaAsset::open(*outcomes_[0].movie);
    ASSERT_EQ(finishedMovie->tracks(MediaType::audio).size(), 1u);
    EXPECT_EQ(audiotest::measureFileLoudness(*outcomes_[0].movie).channels, 2u);
    const std::vector<float> heard = audiotest::readMono(*outcomes_[0].movie);
    ASSERT_FALSE(heard.empty());
    float peak = 0.0f;
    for (const float sample : heard) {
        peak = std::max(peak, std::abs(sample));
    }
    EXPECT_LT(peak, 1e-3f) << "silence";
    EXPECT_NEAR(finishedMovie->duration().seconds(), recording->duration().seconds() + 3.0, 1.0 / 30 + 1024.0 / 44100);
}

TEST_F(RecordingTest, ARecordingBecomesAFinishedMovieWithItsEndCard) {
    open(16);
    ASSERT_FALSE(recorder_->start());
    recorder_->stopAt(1.0);
    ASSERT_TRUE(queue_.pumpUntil([&] { return finished(); }, 240.0));
    ASSERT_EQ(outcomes_.size(), 1u);
    ASSERT_TRUE(outcomes_[0].movie) << outcomes_[0].failure->reason;
    const fs::path movie = *outcomes_[0].movie;
    EXPECT_EQ(movie.parent_path(), *OperatingSystem::documentsDirectory());
    EXPECT_TRUE(movie.filename().string().ends_with("_Zanvio.mp4"));

    const auto recording = MediaAsset::open(temporary() / RecordingController::kRecordingFileName);
    const auto finishedMovie = MediaAsset::open(movie);
    ASSERT_TRUE(finishedMovie->isReadable()) << finishedMovie->loadError();
    EXPECT_EQ(finishedMovie->tracks(MediaType::video).size(), 1u);
    ASSERT_EQ(finishedMovie->tracks(MediaType::audio).size(), 1u) << "the voice and the filter's sound, mixed";
    const audiotest::FileLoudness measured = audiotest::measureFileLoudness(movie);
    EXPECT_EQ(measured.channels, 2u);
    EXPECT_NEAR(measured.loudness.integrated, kFinishedMovieLoudness, 1.0);
    EXPECT_LE(measured.loudness.truePeak, kFinishedMovieTruePeakCeiling + 0.5);
    // The pattern camera hums at 330 Hz into the microphone, and the normal voice keeps its pitch;
    // the filter's sound is found by laying its own samples over the mix's.
    const std::vector<float> heard = audiotest::readMono(movie);
    const double seconds = recording->duration().seconds();
    EXPECT_GE(seconds, 1.0) << "the recording ran until it held a second";
    EXPECT_GT(audiotest::toneAmplitude(heard, 44100, 330.0, 0.2, seconds - 0.2), 0.05)
        << "the voice, over a recording of " << seconds << " s";
    const std::vector<float> filter = audiotest::readMono(OperatingSystem::resourcesDirectory() / "16_screen.m4a");
    EXPECT_GT(audiotest::gainOf(filter, heard, 44100, 0.2, seconds - 0.2), 0.2)
        << "the filter's sound, over a recording of " << seconds << " s";
    EXPECT_NEAR(finishedMovie->duration().seconds(), recording->duration().seconds() + 3.0, 1.0 / 30 + 1024.0 / 44100);

    // Deep into the end card only the watermark shows.
    const RgbaImage card = ImageGenerator(finishedMovie).copyImage(MediaTime::fromSeconds(recording->duration().seconds() + 2.5));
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
