#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "camera/camera_device.h"
#include "gpu/frame_graph.h"

namespace zanvio {

class MovieWriter;

enum class CameraPosition { front, back };

// A camera as the picture pipeline sees it: frames of a shared capture device pushed into the
// graph, turned upright for a portrait screen (the front camera mirrored), one frame in flight at
// a time; a frame that arrives while the previous one is still being processed is dropped.
class CameraSource : public FrameSource, public Object, public std::enable_shared_from_this<CameraSource> {
public:
    struct Statistics {
        int64_t delivered = 0;
        int64_t dropped = 0;
    };

    // A camera on the default device; nothing (and a log line) when the device cannot be opened.
    static std::shared_ptr<CameraSource> create(const std::string& sessionPreset, CameraPosition position);
    // Whether the default device can be opened now (a camera that went away is back).
    static bool deviceCanOpen();
    CameraSource(std::shared_ptr<CameraDevice> device, CameraPosition position);
    ~CameraSource() override;

    void setHorizontallyMirrorFrontFacingCamera(bool mirror) { mirrorFront_ = mirror; }
    void setHorizontallyMirrorRearFacingCamera(bool mirror) { mirrorBack_ = mirror; }

    // Called on the processing queue with every frame's size, before the frame is processed.
    void setDelegate(std::function<void(ImageSize)> willOutputSampleBuffer);

    // Called on the capture thread with every frame the camera takes in, dropped ones too, and the
    // rotation code it is shown with; it must not wait. Set before capture starts.
    using FrameObserver = std::function<void(const std::shared_ptr<const RgbaImage>& frame, int rotationCode, MediaTime time)>;
    void setFrameObserver(FrameObserver observer) { frameObserver_ = std::move(observer); }
    // Told on the capture thread what the device says besides frames (it went away, it has no
    // microphone). Set before capture starts.
    void setDeviceEventHandler(CameraDevice::EventHandler handler) { deviceEvents_ = std::move(handler); }

    void startCameraCapture();
    void stopCameraCapture();
    void pauseCameraCapture() { paused_ = true; }
    void resumeCameraCapture() { paused_ = false; }
    bool isRunning() const { return capturing_ && !paused_; }

    // Switches between the front and the back camera of the device.
    void rotateCamera();
    CameraPosition cameraPosition() const { return position_; }
    // The rotation code frames are announced with: 5 for a mirrored camera, 2 otherwise.
    int outputRotation() const;

    // Sends the microphone's sound to a writer (nothing: the sound goes nowhere).
    void setAudioEncodingTarget(std::shared_ptr<MovieWriter> writer);

    Statistics statistics() const { return {delivered_.load(), dropped_.load()}; }
    const CameraDevice& device() const { return *device_; }

private:
    void onFrame(const std::shared_ptr<const RgbaImage>& frame, MediaTime time);
    void onSound(std::span<const float> interleaved, int sampleRate, int channels, MediaTime time);

    std::shared_ptr<CameraDevice> device_;
    CameraDevice::Subscription subscription_ = 0;
    std::atomic<CameraPosition> position_;
    std::atomic<bool> mirrorFront_{true};
    std::atomic<bool> mirrorBack_{false};
    std::atomic<bool> capturing_{false};
    std::atomic<bool> paused_{false};
    std::atomic<bool> frameInFlight_{false};
    std::atomic<int64_t> delivered_{0};
    std::atomic<int64_t> dropped_{0};
    std::function<void(ImageSize)> delegate_;  // set before capture starts
    FrameObserver frameObserver_;              // set before capture starts
    CameraDevice::EventHandler deviceEvents_;  // set before capture starts
    std::mutex audioMutex_;
    std::shared_ptr<MovieWriter> audioTarget_;
};

}  // namespace zanvio
