#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "base/geometry.h"
#include "camera/camera_source.h"
#include "capture/capture_view_state.h"
#include "effects/selection_lists.h"

namespace zanvio {

class AudioPlayer;
class EffectFilterCombo;
class FaceFollowing;
class FaceTracker;

// The capture screen's picture chain: the main camera feeding the preview graph and the recording
// graph, a second camera for live tiles, and the looping sound of the chosen colour filter.
// Rebuilt from scratch whenever a choice changes. Lives on the main queue, except the sizes that
// follow the camera frames, which live on the processing queue.
class CapturePipeline : public std::enable_shared_from_this<CapturePipeline> {
public:
    // The preview area the video container fills, in points (also the recording size).
    static constexpr SizeF kDefaultContainerSize{390.0, 693.0};

    CapturePipeline(EffectSelection selection, CaptureViewState& view);
    ~CapturePipeline();

    // What the screen does when it loads: initial sizes, an empty recording graph, the first build.
    void load();

    // From the next build on, both graphs place their distortion on the face the tracker finds in
    // the main camera's frames, each frame by the same answer. Nothing: the distortions stay at
    // their own places, and nothing is made for following.
    void followFace(std::shared_ptr<FaceTracker> tracker);
    const std::shared_ptr<FaceFollowing>& faceFollowing() const { return faceFollowing_; }

    // Rebuilds camera, graphs and filter sound, later on the main queue.
    void setupCamera(bool keepOverlaySound);
    // A fresh recording graph on the main camera.
    void attachRecordingGraph();
    // (Re)starts the looping sound of the chosen colour filter.
    void startOverlaySound();
    // Pauses or resumes the colour filter's sound alone (while a sheet covers the screen).
    void setOverlaySoundPlaying(bool playing);
    // Pauses or resumes what runs while the screen is visible.
    void setCaptureActive(bool active);
    // The application came back to the foreground.
    void checkCamera();
    // The camera-switch button.
    void btnFlipCameraActionHandle();
    // The torch button.
    void btnFlashActionHandle();

    // Runs ready once on the main queue when the main camera's next frame reaches the chain: a
    // camera that is still opening delivers nothing for a while.
    void whenFramesArrive(std::function<void()> ready);

    // Per camera frame, on the processing queue: the recording size for the frame's size.
    void adaptProcessingSize(ImageSize frameSize);
    // Sets the last seen frame size (the recording start sets it to the container's size).
    void setCurrentOutputSize(ImageSize size);
    ImageSize currentOutputSize() const;
    // The size the recording graph renders at, for the last frame.
    ImageSize recordingSize() const;

    EffectSelection& selection() { return selection_; }
    CameraPosition selectedCameraView() const { return selectedCameraView_; }
    const std::shared_ptr<CameraSource>& gpuVideoCamera() const { return gpuVideoCamera_; }
    void releaseCustomVideoCamera() { gpuCustomVideoCamera_.reset(); }
    // The second camera, on the same device, that feeds the selection grid's live tiles.
    const std::shared_ptr<CameraSource>& gpuCustomVideoCamera() const { return gpuCustomVideoCamera_; }
    // How many times cameras and graphs were built from scratch.
    int chainBuilds() const { return chainBuilds_; }
    const std::shared_ptr<EffectFilterCombo>& recordingGraph() const { return recordingGraph_; }
    const std::shared_ptr<EffectFilterCombo>& previewGraph() const { return previewGraph_; }
    const std::optional<std::filesystem::path>& videoOverlayPlayerItem() const { return videoOverlayPlayerItem_; }
    const AudioPlayer* videoOverlayPlayer() const { return videoOverlayPlayer_.get(); }
    bool isRecordActive() const { return isRecordActive_; }

    // The video container's size in points; none when the screen has no container.
    const std::optional<SizeF>& gpuVideoContainerSize() const { return containerSize_; }
    void setGpuVideoContainerSize(std::optional<SizeF> size) { containerSize_ = size; }
    // The size the preview is shown at, in pixels: the preview graph renders no larger than what
    // covers it at the camera's aspect (empty: the camera's own size).
    void setPreviewShownSize(ImageSize pixels);
    // What shows the preview (tag 9008); by default a target that only waits for each frame. An
    // empty factory means nothing shows it: the camera then feeds the recording graph alone.
    void setPreviewViewFactory(std::function<std::shared_ptr<FrameTarget>()> factory);
    const std::shared_ptr<FrameTarget>& previewView() const { return previewView_; }

private:
    void rebuildChain(bool keepOverlaySound);
    void deviceSaid(CameraDevice::Event event);
    // The main camera's device stopped by itself: say so and rebuild once it can be opened again.
    void cameraWentAway();
    void waitForCamera();
    void playOverlaySound(const FilterWrapper& filter);
    std::shared_ptr<EffectFilterCombo> buildGraph() const;
    // On the processing queue: the preview graph's size for the last frame and the shown size.
    void forcePreviewSize();

    EffectSelection selection_;
    CaptureViewState& view_;
    CameraPosition selectedCameraView_ = CameraPosition::front;
    std::optional<SizeF> containerSize_ = kDefaultContainerSize;
    std::shared_ptr<CameraSource> gpuVideoCamera_;
    std::shared_ptr<CameraSource> gpuCustomVideoCamera_;
    std::shared_ptr<EffectFilterCombo> previewGraph_;
    std::shared_ptr<EffectFilterCombo> recordingGraph_;
    std::shared_ptr<FaceFollowing> faceFollowing_;
    std::unique_ptr<AudioPlayer> videoOverlayPlayer_;
    std::optional<std::filesystem::path> videoOverlayPlayerItem_;
    std::function<std::shared_ptr<FrameTarget>()> previewViewFactory_;
    std::shared_ptr<FrameTarget> previewView_;
    bool isRecordActive_ = true;
    bool microphoneNoticeShown_ = false;
    int chainBuilds_ = 0;

    // Touched on the processing queue only.
    struct FrameSizes {
        std::optional<ImageSize> maxRecordingSize;
        ImageSize currentOutputSize;
        ImageSize recordingSize;
        std::shared_ptr<EffectFilterCombo> recordingGraph;
        std::shared_ptr<EffectFilterCombo> previewGraph;
        ImageSize previewShownSize;
        std::function<void()> framesArrived;
    };
    FrameSizes sizes_;
};

// The recording size for a camera frame: the frame turned upright, shrunk to fit the container
// (both sides rounded half away from zero).
ImageSize recordingSizeFor(ImageSize frame, std::optional<ImageSize> container);

// The size the preview renders a camera frame at: the frame turned upright, scaled down to just
// cover the shown size (aspect fill), never up. Empty when nothing is shown yet.
ImageSize previewRenderSize(ImageSize frame, ImageSize shown);

}  // namespace zanvio
