/*
 * Builds and rebuilds the chain from camera to preview and recording graphs, and keeps the render
 * sizes in step with the frames. Public calls and device events end up in rebuildChain() on the
 * main queue, which replaces the cameras, hangs fresh graphs on the main one and hands copies of
 * the graph pointers to sizes_. From then on frames drive adaptProcessingSize() on the processing
 * queue, which sizes those graphs. Main-queue code therefore reaches sizes_ only through
 * runSync(). The object must be owned by a shared_ptr, since queued work and camera callbacks hold
 * it weakly.
 */
#include "capture/capture_pipeline.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "audio/audio_session.h"
#include "base/log.h"
#include "base/main_queue.h"
#include "camera/capture_devices.h"
#include "effects/effect_filter_combo.h"
#include "effects/effects_manager.h"
#include "effects/face_following.h"
#include "gpu/picture_sources.h"
#include "gpu/processing_queue.h"
#include "media/audio_player.h"
#include "media/movie_source.h"

namespace zanvio {
namespace {

// How often a camera that went away is looked for.
constexpr double kCameraRetrySeconds = 1.0;
// How long a passing notice stays.
constexpr double kNoticeSeconds = 4.0;

constexpr const char* kSessionPreset = "AVCaptureSessionPresetHigh";

std::string describe(ImageSize size) {
    return formatString("(%d.0, %d.0)", size.width, size.height);
}

// One point counts as one pixel here: the default container of 390.0 x 693.0 points becomes 390 x
// 693.
ImageSize pointsAsPixels(SizeF size) {
    return {static_cast<int>(std::lround(size.width)), static_cast<int>(std::lround(size.height))};
}

}  // namespace

// The upright height is held to the container's width and the upright width to its height, keeping
// the frame's aspect. A 1280x720 frame stands 720x1280; in a 390x693 container the height becomes
// 390 and the width 390 * 720 / 1280 = 219.375, so the result is 219x390. A frame within both
// limits keeps its size.
ImageSize recordingSizeFor(ImageSize frame, std::optional<ImageSize> container) {
    const double frameWidth = frame.height;  // turned upright
    const double frameHeight = frame.width;
    double width = frameWidth;
    double height = frameHeight;
    if (container && !container->empty()) {
        const double maxWidth = container->width;
        const double maxHeight = container->height;
        if (maxHeight < width || maxWidth < height) {
            if (maxWidth / maxHeight < height / width) {
                width = maxWidth * frameWidth / frameHeight;
                height = maxWidth;
            } else {
                width = maxHeight;
                height = maxHeight * frameHeight / frameWidth;
            }
        }
    }
    // std::round rounds halves away from zero; a second rounding changes nothing.
    return {static_cast<int>(std::round(width)), static_cast<int>(std::round(height))};
}

ImageSize previewRenderSize(ImageSize frame, ImageSize shown) {
    if (frame.empty() || shown.empty()) {
        return {0, 0};
    }
    const double width = frame.height;  // turned upright
    const double height = frame.width;
    // The larger ratio makes both sides cover the shown area. For a 1280x720 frame shown at
    // 390x600 the ratios are 0.542 and 0.469; 0.542 gives 390x694, and the surplus height falls
    // outside.
    const double scale = std::max(shown.width / width, shown.height / height);
    if (scale >= 1.0) {
        return {static_cast<int>(width), static_cast<int>(height)};
    }
    // Rounding up keeps the picture from ending a pixel short. The small subtraction stops
    // floating-point noise, such as 390.0000000001, from becoming 391.
    return {static_cast<int>(std::ceil(width * scale - 1e-9)), static_cast<int>(std::ceil(height * scale - 1e-9))};
}

CapturePipeline::CapturePipeline(EffectSelection selection, CaptureViewState& view)
    : selection_(std::move(selection)), view_(view) {
    previewViewFactory_ = [] { return std::make_shared<ReadbackSink>(false); };
}

CapturePipeline::~CapturePipeline() {
    if (gpuVideoCamera_) {
        gpuVideoCamera_->stopCameraCapture();
        gpuVideoCamera_->removeAllTargets();
    }
    if (recordingGraph_) {
        recordingGraph_->removeAllTargets();
    }
    // These copies belong to the processing queue, so they are released there. The call waits,
    // because the lambda works on members that are about to be destroyed.
    ProcessingQueue::shared().runSync([&] {
        sizes_.recordingGraph.reset();
        sizes_.previewGraph.reset();
    });
}

// The new factory is first called by the next rebuildChain(); until then previewView() is null.
void CapturePipeline::setPreviewViewFactory(std::function<std::shared_ptr<FrameTarget>()> factory) {
    previewViewFactory_ = std::move(factory);
    previewView_.reset();
}

// The zero size makes the first camera frame count as a change, so adaptProcessingSize() works out
// the sizes. The build is only queued here: no camera exists yet when this returns.
void CapturePipeline::load() {
    setCurrentOutputSize({0, 0});
    recordingGraph_ = std::make_shared<EffectFilterCombo>();
    setupCamera(false);
    view_.flashButtonHidden.set(selectedCameraView_ == CameraPosition::front);
}

void CapturePipeline::setupCamera(bool keepOverlaySound) {
    MainQueue::shared().async(
        weak_from_this(), [keepOverlaySound](CapturePipeline& pipeline) { pipeline.rebuildChain(keepOverlaySound); });
}

void CapturePipeline::followFace(std::shared_ptr<FaceTracker> tracker) {
    faceFollowing_ = tracker ? std::make_shared<FaceFollowing>(std::move(tracker)) : nullptr;
}

// Dereferences both selections, so callers check them first. Each call makes a separate graph, but
// all share one faceFollowing_, which lets preview and recording place a distortion by the same
// answer.
std::shared_ptr<EffectFilterCombo> CapturePipeline::buildGraph() const {
    auto graph = EffectsManager::effectWithDistortion(selection_.selectedDistortion->distortion,
                                                      selection_.selectedPhotoEffect->effect, false, false);
    if (faceFollowing_) {
        graph->followFace(faceFollowing_);
    }
    return graph;
}

void CapturePipeline::rebuildChain(bool keepOverlaySound) {
    ++chainBuilds_;
    const std::optional<ImageSize> container =
        containerSize_ ? std::optional<ImageSize>(pointsAsPixels(*containerSize_)) : std::nullopt;
    // adaptProcessingSize() reads the limit on the processing queue, so a container size set on
    // the main queue takes effect only once a build has copied it here.
    ProcessingQueue::shared().runSync([&] { sizes_.maxRecordingSize = container; });

    if (gpuVideoCamera_) {
        gpuVideoCamera_->stopCameraCapture();
    }
    gpuVideoCamera_ = CameraSource::create(kSessionPreset, selectedCameraView_);
    gpuCustomVideoCamera_ = CameraSource::create(kSessionPreset, selectedCameraView_);
    for (const auto& camera : {gpuVideoCamera_, gpuCustomVideoCamera_}) {
        if (camera) {
            camera->setHorizontallyMirrorFrontFacingCamera(true);
            camera->setHorizontallyMirrorRearFacingCamera(false);
        }
    }
    if (gpuVideoCamera_) {
        // The pipeline owns the camera, so a strong pointer in the camera's callbacks would close
        // a cycle and neither would be freed.
        std::weak_ptr<CapturePipeline> weak = weak_from_this();
        gpuVideoCamera_->setDelegate([weak](ImageSize size) {
            if (auto pipeline = weak.lock()) {
                pipeline->adaptProcessingSize(size);
            }
        });
        // deviceSaid() touches the view state and the camera pointers, which live on the main
        // queue, so the event is passed on there. The size delegate above calls straight through
        // instead, because its data lives on the processing queue.
        gpuVideoCamera_->setDeviceEventHandler([weak](CameraDevice::Event event) {
            MainQueue::shared().async(weak, [event](CapturePipeline& pipeline) { pipeline.deviceSaid(event); });
        });
        if (faceFollowing_) {
            gpuVideoCamera_->setFrameObserver(
                [following = faceFollowing_](const std::shared_ptr<const RgbaImage>& frame, int rotationCode, MediaTime time) {
                    following->offerCameraFrame(frame, rotationCode, time);
                });
        }
    }
    for (const auto& camera : {gpuVideoCamera_, gpuCustomVideoCamera_}) {
        if (camera) {
            camera->startCameraCapture();
        }
    }
    // Without a main camera the build ends here, and the graphs and sound of the previous build
    // stay as they were.
    if (!gpuVideoCamera_) {
        return;
    }
    previewView_.reset();
    gpuVideoCamera_->removeAllTargets();
    if (gpuCustomVideoCamera_) {
        gpuCustomVideoCamera_->removeAllTargets();
    }
    if (videoOverlayPlayer_) {
        videoOverlayPlayer_->stop();
    }

    if (selection_.selectedPhotoEffect && selection_.selectedDistortion) {
        previewGraph_ = buildGraph();
        if (previewGraph_) {
            if (!keepOverlaySound) {
                videoOverlayPlayer_.reset();
                videoOverlayPlayerItem_.reset();
                playOverlaySound(*selection_.selectedPhotoEffect->effect);
            }
            // Without anything to show it on (the command line), the preview graph stays unfed.
            if (!previewView_ && previewViewFactory_) {
                previewView_ = previewViewFactory_();
            }
            if (previewView_) {
                gpuVideoCamera_->addTarget(previewGraph_);
                previewGraph_->addTarget(previewView_);
            }
        }
    }
    // The new preview graph gets its size at once. If the new camera delivers frames of the size
    // already stored, adaptProcessingSize() returns early and would never set it.
    ProcessingQueue::shared().runSync([&] {
        sizes_.previewGraph = previewGraph_;
        forcePreviewSize();
    });
    gpuVideoCamera_->startCameraCapture();
    attachRecordingGraph();
}

// Every event other than ended is taken as a missing microphone. If another notice is on screen
// the flag stays unset, so a later event can still show this one.
void CapturePipeline::deviceSaid(CameraDevice::Event event) {
    if (event == CameraDevice::Event::ended) {
        cameraWentAway();
        return;
    }
    // Said once a screen, for a few seconds: the movie will still be made, silent.
    if (microphoneNoticeShown_ || view_.notice.get() != CaptureNotice::none) {
        return;
    }
    microphoneNoticeShown_ = true;
    view_.notice.set(CaptureNotice::noMicrophone);
    MainQueue::shared().asyncAfter(kNoticeSeconds, weak_from_this(), [](CapturePipeline& pipeline) {
        // Clears only its own notice: a disconnected camera reported within those seconds must
        // stay on screen.
        if (pipeline.view_.notice.get() == CaptureNotice::noMicrophone) {
            pipeline.view_.notice.set(CaptureNotice::none);
        }
    });
}

void CapturePipeline::cameraWentAway() {
    // A camera replaced since has nothing to say.
    if (!gpuVideoCamera_ || !gpuVideoCamera_->device().hasEnded()) {
        return;
    }
    logWarning("The camera was disconnected");
    view_.notice.set(CaptureNotice::cameraDisconnected);
    waitForCamera();
}

// Each check that finds no usable camera queues the next one, so the search goes on until a
// rebuild succeeds here or elsewhere. If the new camera ends too, its own event starts another
// search.
void CapturePipeline::waitForCamera() {
    MainQueue::shared().asyncAfter(kCameraRetrySeconds, weak_from_this(), [](CapturePipeline& pipeline) {
        if (pipeline.gpuVideoCamera_ && !pipeline.gpuVideoCamera_->device().hasEnded()) {
            return;  // rebuilt on a camera meanwhile
        }
        // A movie being made keeps the chain it has until it is done.
        if (!pipeline.view_.progressHidden.get() || !CameraSource::deviceCanOpen()) {
            pipeline.waitForCamera();
            return;
        }
        logLine("The camera is back");
        pipeline.view_.notice.set(CaptureNotice::none);
        // Already on the main queue, so the build runs directly instead of being queued through
        // setupCamera().
        pipeline.rebuildChain(true);
    });
}

// A filter without a sound leaves the present player untouched, so callers drop the old one first.
// The file is noted before the player is made, so videoOverlayPlayerItem() names it even if the
// player can't be created; that failure is logged and the picture goes on silent.
void CapturePipeline::playOverlaySound(const FilterWrapper& filter) {
    const auto sound = EffectsManager::soundURLForFilter(filter);
    if (!sound) {
        return;
    }
    videoOverlayPlayerItem_ = sound;
    try {
        videoOverlayPlayer_ = std::make_unique<AudioPlayer>(*sound);
        videoOverlayPlayer_->setNumberOfLoops(-1);
        videoOverlayPlayer_->play();
    } catch (const std::exception& error) {
        logError(std::string("Audio file selection error: ") + error.what());
    }
}

void CapturePipeline::attachRecordingGraph() {
    if (recordingGraph_) {
        recordingGraph_->removeAllTargets();
    }
    recordingGraph_.reset();
    if (selection_.selectedDistortion && selection_.selectedPhotoEffect) {
        recordingGraph_ = buildGraph();
        if (recordingGraph_ && gpuVideoCamera_) {
            gpuVideoCamera_->addTarget(recordingGraph_);
        }
    }
    // Runs even when a selection is missing: the null pointer then tells adaptProcessingSize()
    // that there is no recording graph to size.
    ProcessingQueue::shared().runSync([&] { sizes_.recordingGraph = recordingGraph_; });
}

// The old player goes first, so each early return below leaves silence rather than the previous
// filter's sound.
void CapturePipeline::startOverlaySound() {
    videoOverlayPlayer_.reset();
    videoOverlayPlayerItem_.reset();
    if (!selection_.selectedPhotoEffect || !selection_.selectedPhotoEffect->effect) {
        return;
    }
    const auto sound = EffectsManager::soundURLForFilter(*selection_.selectedPhotoEffect->effect);
    if (!sound) {
        return;
    }
    std::string error;
    AudioSession& session = AudioSession::sharedInstance();
    // The session is activated only if the category was accepted, so the logged text belongs to
    // the step that failed.
    if (!session.setCategory(AudioSession::Category::playback, 0, &error) || !session.setActive(true, &error)) {
        logError("Audio file selection error: " + error);
        return;
    }
    playOverlaySound(*selection_.selectedPhotoEffect->effect);
}

void CapturePipeline::setOverlaySoundPlaying(bool playing) {
    if (!videoOverlayPlayer_) {
        return;
    }
    if (playing) {
        videoOverlayPlayer_->play();
    } else {
        videoOverlayPlayer_->pause();
    }
}

// The flag records what was asked for even when there is no camera or sound to switch. Of the
// overlay movies, only the recording graph's is started or ended here.
void CapturePipeline::setCaptureActive(bool active) {
    isRecordActive_ = active;
    const std::shared_ptr<MovieSource> overlay = recordingGraph_ ? recordingGraph_->videoOverlay() : nullptr;
    setOverlaySoundPlaying(active);
    if (active) {
        if (gpuVideoCamera_) {
            gpuVideoCamera_->resumeCameraCapture();
        }
        if (overlay) {
            overlay->startProcessing();
        }
    } else {
        if (gpuVideoCamera_) {
            gpuVideoCamera_->pauseCameraCapture();
        }
        if (overlay) {
            overlay->endProcessing();
        }
    }
}

void CapturePipeline::checkCamera() {
    MainQueue::shared().async(weak_from_this(), [](CapturePipeline& pipeline) {
        // Tested when the queued step runs, not when it is queued, so a camera built in between
        // counts.
        if (pipeline.gpuVideoCamera_) {
            logDebug("didBecomeActiveNotification >> checkCamera");
            pipeline.rebuildChain(false);
        }
    });
}

void CapturePipeline::btnFlipCameraActionHandle() {
    // A desktop with several cameras goes on to the next; one camera turns, as a phone's does.
    std::vector<std::string> cameras;
    for (const auto& camera : availableCameras()) {
        // These two ids are left out of the round, so they don't count towards having several
        // cameras either.
        if (camera.id != "demo" && camera.id != "pipewire") {
            cameras.push_back(camera.id);
        }
    }
    if (cameras.size() > 1) {
        // The last camera wraps round to the first: with three, index 2 goes to index 0.
        const auto current = std::find(cameras.begin(), cameras.end(), CameraDevice::defaultDeviceName());
        // PipeWire's default camera is not listed by that name: taken as the first, the next is second.
        const auto next = current == cameras.end() ? cameras.begin() + 1 : current + 1 == cameras.end() ? cameras.begin() : current + 1;
        logLine("Camera switched to " + *next);
        // rebuildChain() passes no device name when it creates the cameras, so the choice has to
        // be stored as the default before the build.
        CameraDevice::setDefaultDeviceName(*next);
        rebuildChain(true);
        return;
    }
    view_.flashButtonHidden.set(false);
    if (gpuVideoCamera_) {
        gpuVideoCamera_->rotateCamera();
        // The position is read back from the camera rather than toggled here, so the flash button
        // follows what the camera reports. Without a camera the old position stands.
        selectedCameraView_ = gpuVideoCamera_->cameraPosition();
    }
    if (gpuCustomVideoCamera_) {
        gpuCustomVideoCamera_->rotateCamera();
    }
    if (selectedCameraView_ == CameraPosition::front) {
        view_.flashButtonHidden.set(true);
    }
}

void CapturePipeline::btnFlashActionHandle() {
    // A desktop camera has no torch, so there is nothing to switch.
    if (!gpuVideoCamera_ || !gpuVideoCamera_->device().hasTorch()) {
        return;
    }
}

// There is one slot: a second call before a frame arrives replaces the first callback, which then
// never runs.
void CapturePipeline::whenFramesArrive(std::function<void()> ready) {
    ProcessingQueue::shared().runSync([&] { sizes_.framesArrived = std::move(ready); });
}

void CapturePipeline::adaptProcessingSize(ImageSize frameSize) {
    if (sizes_.framesArrived) {
        // The exchange empties the slot, so the callback runs once. It comes before the size test
        // because a frame of unchanged size is still an arrival.
        MainQueue::shared().async(std::exchange(sizes_.framesArrived, {}));
    }
    // Sizes are worked out only when the frame size changes; for the usual repeated frame this is
    // the whole cost.
    if (frameSize.empty() || frameSize == sizes_.currentOutputSize) {
        return;
    }
    sizes_.currentOutputSize = frameSize;
    sizes_.recordingSize = recordingSizeFor(frameSize, sizes_.maxRecordingSize);
    if (sizes_.recordingGraph) {
        sizes_.recordingGraph->forceProcessingAtSize(sizes_.recordingSize);
        if (const auto& overlay = sizes_.recordingGraph->videoOverlay()) {
            // Height over width of the upright picture. A 640x480 frame in a 390x693 container
            // records at 293x390, about 1.331, and turns the crop on; 219x390 gives about 1.78 and
            // turns it off.
            const double aspect = static_cast<double>(sizes_.recordingSize.height) / sizes_.recordingSize.width;
            overlay->setCropTo43Aspect(std::abs(aspect - 1.333) < 0.1);
        }
    }
    forcePreviewSize();
    logDebug("New output sample size:   " + describe(sizes_.currentOutputSize));
    logDebug("Force processing at size: " + describe(sizes_.recordingSize));
}

// Applied at once to the last frame size, since frames of unchanged size would not bring it about.
void CapturePipeline::setPreviewShownSize(ImageSize pixels) {
    ProcessingQueue::shared().runSync([&] {
        sizes_.previewShownSize = pixels;
        forcePreviewSize();
    });
}

// Does nothing before the first frame. With no shown size yet, previewRenderSize() gives 0x0 and
// the graph is handed that.
void CapturePipeline::forcePreviewSize() {
    if (sizes_.previewGraph && !sizes_.currentOutputSize.empty()) {
        sizes_.previewGraph->forceProcessingAtSize(previewRenderSize(sizes_.currentOutputSize, sizes_.previewShownSize));
    }
}

// A non-empty size changes neither recordingSize nor the graphs; the next camera frame of a
// different size sets them again. An empty one also clears recordingSize, so no stale value is
// read before a frame arrives.
void CapturePipeline::setCurrentOutputSize(ImageSize size) {
    ProcessingQueue::shared().runSync([&] {
        sizes_.currentOutputSize = size;
        if (size.empty()) {
            sizes_.recordingSize = {0, 0};
        }
    });
}

// Waits for the processing queue and returns a copy, which the next frame may already outdate.
ImageSize CapturePipeline::currentOutputSize() const {
    ImageSize size;
    ProcessingQueue::shared().runSync([&] { size = sizes_.currentOutputSize; });
    return size;
}

ImageSize CapturePipeline::recordingSize() const {
    ImageSize size;
    ProcessingQueue::shared().runSync([&] { size = sizes_.recordingSize; });
    return size;
}

}  // namespace zanvio
