/*
 * Tests the size rules for recording and preview, then runs a whole CapturePipeline on the
 * "pattern" camera. The fixture picks an effect selection, load() starts the pipeline, and the
 * tests pump a virtual main queue until frames arrive. Drawing happens on the shared
 * ProcessingQueue, so tests stop the capture and wait for that queue before they compare sizes,
 * counts or positions that a late frame could change.
 */
#include <gtest/gtest.h>

#include "base/log.h"
#include "camera/camera_device.h"
#include "capture/capture_pipeline.h"
#include "effects/effect_filter_combo.h"
#include "effects/effects_manager.h"
#include "effects/face_following.h"
#include "gpu/processing_queue.h"
#include "media/audio_player.h"
#include "media/movie_source.h"
#include "tests/support/capture_test_support.h"
#include "tests/support/stepping_face_tracker.h"

namespace zanvio {
namespace {

TEST(CaptureRecordingSize, FitsTheCameraFrameIntoTheContainer) {
    struct Case {
        ImageSize frame;
        std::optional<ImageSize> container;
        ImageSize expected;
    };
    // The frame is fitted as it lies and turned afterwards: 1920x1080 shrinks by 390/1920 to
    // 390x219.4 and becomes 219x390. Turning it first would let it fill nearly the whole
    // container.
    const Case cases[] = {
        {{1920, 1080}, ImageSize{390, 693}, {219, 390}},
        {{640, 480}, ImageSize{390, 693}, {293, 390}},  // 292.5 rounds up
        {{1280, 720}, ImageSize{0, 0}, {720, 1280}},    // no container yet: turned, not shrunk
        {{1280, 720}, std::nullopt, {720, 1280}},
        {{360, 300}, ImageSize{390, 693}, {300, 360}},  // fits already
    };
    for (const auto& testCase : cases) {
        EXPECT_EQ(recordingSizeFor(testCase.frame, testCase.container), testCase.expected)
            << testCase.frame.width << "x" << testCase.frame.height;
    }
}

TEST(CapturePreviewSize, CoversTheShownSizeAtTheCameraAspectNeverLarger) {
    struct Case {
        ImageSize frame;
        ImageSize shown;
        ImageSize expected;
    };
    // The camera frame is turned first, then scaled by the larger of the two ratios, at most 1,
    // and rounded up. For 390x693 from 720x1280 the width decides: 1280 * 390 / 720 = 693.3 gives
    // 694, so no edge is left bare.
    const Case cases[] = {
        {{1280, 720}, {390, 693}, {390, 694}},    // 9:16 camera, a shade taller than shown
        {{1280, 720}, {320, 480}, {320, 569}},    // wider screen: fills the width, crops the height
        {{640, 480}, {300, 300}, {300, 400}},     // 3:4 camera on a square: fills the width
        {{1280, 720}, {1080, 1920}, {720, 1280}}, // shown larger than the camera: the camera's size
        {{1280, 720}, {0, 0}, {0, 0}},            // nothing shown yet
        {{0, 0}, {390, 693}, {0, 0}},
    };
    for (const auto& testCase : cases) {
        EXPECT_EQ(previewRenderSize(testCase.frame, testCase.shown), testCase.expected)
            << testCase.frame.width << "x" << testCase.frame.height << " shown " << testCase.shown.width << "x"
            << testCase.shown.height;
    }
}

class CapturePipelineTest : public ::testing::Test {
protected:
    CapturePipelineTest() {
        // The device name is a setting shared by the whole process, so it is chosen before any
        // test makes a pipeline and the destructor sets "demo" again for later tests.
        CameraDevice::setDefaultDeviceName("pattern");
        lists_ = buildSelectionLists(EffectsManager::instance());
    }
    ~CapturePipelineTest() override { CameraDevice::setDefaultDeviceName("demo"); }

    // Takes the first distortion and the first sound, and the filter with this id. An id that is
    // not in the list leaves the filter as EffectSelection starts it.
    EffectSelection selection(int64_t filterId) const {
        EffectSelection chosen;
        chosen.selectedDistortion = lists_.arrDistortion.front();
        for (const auto& effect : lists_.arrEffect) {
            if (effect->effect->Id == filterId) {
                chosen.selectedPhotoEffect = effect;
            }
        }
        chosen.selectedAudioSound = lists_.arrAudio.front();
        return chosen;
    }

    testing::VirtualMainQueue queue_;
    SelectionLists lists_;
    CaptureViewState view_;
};

TEST_F(CapturePipelineTest, AdaptsTheRecordingGraphToTheFirstFrameOnce) {
    auto pipeline = std::make_shared<CapturePipeline>(selection(15), view_);
    pipeline->load();
    // Runs what load() left to the main queue, so the graphs can be looked at.
    queue_->drain();
    ASSERT_NE(pipeline->recordingGraph(), nullptr);
    ASSERT_NE(pipeline->recordingGraph()->videoOverlay(), nullptr);
    // The camera's own frames adapt the graph to their size: let the first come, then hold the rest,
    // so the sizes below are the only ones, however slow the machine.
    ASSERT_TRUE(queue_.pumpUntil([&] { return !pipeline->currentOutputSize().empty(); }, 30.0));
    pipeline->setCaptureActive(false);
    // An empty task run in turn waits for frames already queued; one of them could otherwise set
    // the camera's own size after the calls below.
    ProcessingQueue::shared().runSync([] {});

    pipeline->adaptProcessingSize({640, 480});
    EXPECT_EQ(pipeline->currentOutputSize(), (ImageSize{640, 480}));
    EXPECT_EQ(pipeline->recordingSize(), (ImageSize{293, 390}));
    // 640x480 is a 4:3 frame, so the overlay has to be cropped to match it.
    EXPECT_TRUE(pipeline->recordingGraph()->videoOverlay()->cropTo43Aspect());

    // The overlay's crop, set otherwise meanwhile, shows whether the graph is adapted anew.
    pipeline->recordingGraph()->videoOverlay()->setCropTo43Aspect(false);
    // Adapting anew for this 4:3 size would switch the crop back on, so a crop that stays off
    // proves the call returned early.
    pipeline->adaptProcessingSize({640, 480});
    EXPECT_FALSE(pipeline->recordingGraph()->videoOverlay()->cropTo43Aspect()) << "the same size again changes nothing";
    pipeline->adaptProcessingSize({1920, 1080});
    EXPECT_EQ(pipeline->recordingSize(), (ImageSize{219, 390}));
    EXPECT_FALSE(pipeline->recordingGraph()->videoOverlay()->cropTo43Aspect());
}

// A recording started before the camera delivers has no pictures for its first seconds: the
// pipeline says, once, when they come.
TEST_F(CapturePipelineTest, SaysOnceWhenTheCameraFramesArrive) {
    auto pipeline = std::make_shared<CapturePipeline>(selection(0), view_);
    int told = 0;
    ImageSize seen;
    // Registered before load(), so the first frame cannot come unnoticed. The callback also reads
    // the size, which must be known by the time it is told.
    pipeline->whenFramesArrive([&] {
        ++told;
        seen = pipeline->currentOutputSize();
    });
    pipeline->load();
    pipeline->setCaptureActive(true);
    ASSERT_TRUE(queue_.pumpUntil([&] { return told > 0; }, 30.0));
    EXPECT_FALSE(seen.empty()) << "a frame had come";
    const int64_t delivered = pipeline->gpuVideoCamera()->statistics().delivered;
    // Waits for at least four more frames, each of which would be a chance to tell a second time.
    ASSERT_TRUE(queue_.pumpUntil([&] { return pipeline->gpuVideoCamera()->statistics().delivered > delivered + 3; }, 30.0));
    EXPECT_EQ(told, 1);
}

TEST_F(CapturePipelineTest, BuildsTwoGraphsAndLoopsTheFilterSound) {
    auto pipeline = std::make_shared<CapturePipeline>(selection(16), view_);
    pipeline->load();
    queue_->drain();
    ASSERT_NE(pipeline->gpuVideoCamera(), nullptr);
    EXPECT_NE(pipeline->previewGraph(), pipeline->recordingGraph());
    ASSERT_TRUE(pipeline->videoOverlayPlayerItem());
    EXPECT_EQ(pipeline->videoOverlayPlayerItem()->filename(), "16_screen.m4a");
    ASSERT_NE(pipeline->videoOverlayPlayer(), nullptr);
    EXPECT_TRUE(pipeline->videoOverlayPlayer()->isPlaying());
    EXPECT_TRUE(view_.flashButtonHidden.get()) << "the front camera has no torch button";

    EXPECT_TRUE(queue_.pumpUntil([&] { return !pipeline->currentOutputSize().empty(); }, 10.0))
        << "the camera's frames reach the size adaptation";
    EXPECT_EQ(pipeline->currentOutputSize(), (ImageSize{1280, 720}));

    // Flipping twice goes to the back camera and returns: the rotation changes from 5 to 2 and
    // back, and the torch button appears and hides again.
    pipeline->btnFlipCameraActionHandle();
    EXPECT_EQ(pipeline->selectedCameraView(), CameraPosition::back);
    EXPECT_EQ(pipeline->gpuVideoCamera()->outputRotation(), 2);
    EXPECT_FALSE(view_.flashButtonHidden.get());
    pipeline->btnFlipCameraActionHandle();
    EXPECT_EQ(pipeline->gpuVideoCamera()->outputRotation(), 5);
    EXPECT_TRUE(view_.flashButtonHidden.get());

    // One call must stop both the looping sound and the camera.
    pipeline->setCaptureActive(false);
    EXPECT_FALSE(pipeline->videoOverlayPlayer()->isPlaying());
    EXPECT_FALSE(pipeline->gpuVideoCamera()->isRunning());
}

TEST_F(CapturePipelineTest, FollowingHandsCameraFramesToTheTrackerAndPlacesBothGraphsByOneAnswerPerFrame) {
    auto tracker = std::make_shared<testing::SteppingFaceTracker>(kRestingFace, 0.001);
    EffectSelection chosen = selection(13);
    for (const auto& distortion : lists_.arrDistortion) {
        // Following needs a distortion with a centre that can move, so this one replaces the
        // list's first. Were it not found, the null checks at the end would fail.
        if (distortion->distortion->className == "MugBigNoseEffect") {
            chosen.selectedDistortion = distortion;
        }
    }
    auto pipeline = std::make_shared<CapturePipeline>(chosen, view_);
    // Given before load(), so the tracker is in place when the first frame comes.
    pipeline->followFace(tracker);
    pipeline->load();
    queue_->drain();
    // A loaded machine may draw the recording a few frames behind the preview: wait until it has
    // drawn with an answer too.
    const auto recordingPlaced = [&] {
        bool placed = false;
        // The centre is read on the processing queue because drawing moves it there. A centre
        // still at the middle, 0.5 and 0.5, means no answer has been used yet.
        ProcessingQueue::shared().runSync([&] {
            const auto& recording = pipeline->recordingGraph()->followingDistortion();
            placed = recording && recording->center() != Point{0.5, 0.5};
        });
        return placed;
    };
    ASSERT_TRUE(queue_.pumpUntil([&] { return tracker->questions() >= 3 && recordingPlaced(); }, 30.0));
    pipeline->setCaptureActive(false);
    // Lets drawing already queued finish, so that the counts and both centres no longer change.
    ProcessingQueue::shared().runSync([] {});

    EXPECT_GT(tracker->submissions(), 0);
    EXPECT_EQ(tracker->lastRotation(), 5) << "the front camera is shown mirrored";
    // One question for each delivered frame, not one for each graph: asking separately would
    // double the count and could place the two graphs differently.
    EXPECT_EQ(tracker->questions(), pipeline->gpuVideoCamera()->statistics().delivered);
    ProcessingQueue::shared().runSync([&] {
        const auto& preview = pipeline->previewGraph()->followingDistortion();
        const auto& recording = pipeline->recordingGraph()->followingDistortion();
        ASSERT_NE(preview, nullptr);
        ASSERT_NE(recording, nullptr);
        // Exact equality is right here, since both graphs are placed from the same answer and
        // nothing is calculated twice from different times.
        EXPECT_EQ(preview->center(), recording->center());
        EXPECT_NE(preview->center(), (Point{0.5, 0.5})) << "the stepping face has moved the nose";
    });
}

TEST_F(CapturePipelineTest, ASilentFilterLeavesTheScreenSilent) {
    auto pipeline = std::make_shared<CapturePipeline>(selection(13), view_);
    pipeline->load();
    queue_->drain();
    // Filter 13 brings no sound, so neither an item nor a player may exist; filter 16 above has
    // both.
    EXPECT_FALSE(pipeline->videoOverlayPlayerItem());
    EXPECT_EQ(pipeline->videoOverlayPlayer(), nullptr);
}

}  // namespace
}  // namespace zanvio
