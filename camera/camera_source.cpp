/*
 * Subscribes to a shared capture device, passing its frames to the processing queue and its sound
 * straight to a movie writer. A frame enters onFrame on the capture thread and continues in a
 * queued task that uploads it and sends it into the graph. frameInFlight_ ties the two together:
 * onFrame sets it and the task clears it. Handlers and tasks hold weak pointers, so a camera must
 * be owned by a shared_ptr before capture starts, or nothing reaches it.
 */
#include "camera/camera_source.h"

#include "base/log.h"
#include "gpu/processing_queue.h"
#include "gpu/rotation.h"
#include "media/movie_writer.h"

namespace zanvio {

std::shared_ptr<CameraSource> CameraSource::create(const std::string& /*sessionPreset*/, CameraPosition position) {
    try {
        return std::make_shared<CameraSource>(CameraDevice::open(CameraDevice::defaultDeviceName()), position);
    } catch (const CameraError& error) {
        logError(std::string("Camera unavailable: ") + error.what());
        return nullptr;
    }
}

bool CameraSource::deviceCanOpen() {
    try {
        return CameraDevice::open(CameraDevice::defaultDeviceName()) != nullptr;
    } catch (const CameraError&) {
        return false;
    }
}

CameraSource::CameraSource(std::shared_ptr<CameraDevice> device, CameraPosition position)
    : device_(std::move(device)), position_(position) {}

CameraSource::~CameraSource() {
    stopCameraCapture();
}

void CameraSource::setDelegate(std::function<void(ImageSize)> willOutputSampleBuffer) {
    // Swapped on the queue, where frame tasks call the delegate, so it cannot change in the middle
    // of a call. Capturing by reference relies on runSync returning only after the task has run.
    ProcessingQueue::shared().runSync([&] { delegate_ = std::move(willOutputSampleBuffer); });
}

void CameraSource::startCameraCapture() {
    // A second start does nothing; otherwise its subscription would overwrite the first, which
    // could then no longer be cancelled.
    if (capturing_.exchange(true)) {
        return;
    }
    // With a strong pointer the device's handlers would keep the camera alive, and the destructor
    // that unsubscribes them would not run.
    std::weak_ptr<CameraSource> weak = weak_from_this();
    subscription_ = device_->subscribe(
        [weak](const std::shared_ptr<const RgbaImage>& frame, MediaTime time) {
            if (auto camera = weak.lock()) {
                camera->onFrame(frame, time);
            }
        },
        [weak](std::span<const float> samples, int rate, int channels, MediaTime time) {
            if (auto camera = weak.lock()) {
                camera->onSound(samples, rate, channels, time);
            }
        },
        [weak](CameraDevice::Event event) {
            if (auto camera = weak.lock(); camera && camera->deviceEvents_) {
                camera->deviceEvents_(event);
            }
        });
}

void CameraSource::stopCameraCapture() {
    if (!capturing_.exchange(false)) {
        return;
    }
    device_->unsubscribe(subscription_);
}

void CameraSource::rotateCamera() {
    position_ = position_ == CameraPosition::front ? CameraPosition::back : CameraPosition::front;
}

int CameraSource::outputRotation() const {
    const bool mirrored = position_ == CameraPosition::front ? mirrorFront_.load() : mirrorBack_.load();
    return mirrored ? kRotateRightFlipVertical : kRotateRight;
}

void CameraSource::setAudioEncodingTarget(std::shared_ptr<MovieWriter> writer) {
    std::lock_guard lock(audioMutex_);
    audioTarget_ = std::move(writer);
}

void CameraSource::onFrame(const std::shared_ptr<const RgbaImage>& frame, MediaTime time) {
    if (!capturing_ || paused_) {
        return;
    }
    if (frameObserver_) {
        frameObserver_(frame, outputRotation(), time);
    }
    // When the flag was already set, exchange leaves it set, and the task that owns it clears it
    // later.
    if (frameInFlight_.exchange(true)) {
        ++dropped_;
        return;
    }
    std::weak_ptr<CameraSource> weak = weak_from_this();
    // The captured frame pointer keeps the pixels alive until the upload, after the device has
    // moved on.
    ProcessingQueue::shared().runAsync([weak, frame, time] {
        auto camera = weak.lock();
        if (!camera) {
            return;
        }
        const ImageSize size{frame->width, frame->height};
        if (camera->delegate_) {
            camera->delegate_(size);
        }
        // A camera nobody watches (the second camera while the grid is closed) uploads nothing.
        if (camera->connections_.empty()) {
            // This early way out must free the slot too, or every later frame would be dropped.
            camera->frameInFlight_ = false;
            return;
        }
        FramebufferPtr framebuffer = FramebufferCache::shared().fetch(size);
        framebuffer->upload(frame->pixels.data());
        // Announced before the frame is sent, and read now rather than at capture, so a switch of
        // camera made while the frame was queued already applies to it.
        camera->setAnnouncedRotation(camera->outputRotation());
        camera->sendFrame(framebuffer, time);
        ++camera->delivered_;
        camera->frameInFlight_ = false;
    });
}

void CameraSource::onSound(std::span<const float> interleaved, int sampleRate, int channels, MediaTime time) {
    if (!capturing_ || paused_) {
        return;
    }
    std::shared_ptr<MovieWriter> writer;
    {
        std::lock_guard lock(audioMutex_);
        // Copied under the lock and used outside it: the writer outlives the call even if the
        // target is replaced meanwhile, and slow encoding does not block setAudioEncodingTarget.
        writer = audioTarget_;
    }
    if (writer) {
        writer->processAudio(interleaved, sampleRate, channels, time);
    }
}

}  // namespace zanvio
