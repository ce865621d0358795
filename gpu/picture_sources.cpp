/*
 * Feeds pictures into the filter graph and takes results out again. The sources upload RGBA pixels
 * to a framebuffer and send it to their targets; the sink holds the framebuffer it is given until
 * newFrameReady() reads it back or waits for the GPU. Public calls from other threads go through
 * runSync(), so the sink's frame, time and count are read on the queue that writes them.
 */
#include "gpu/picture_sources.h"

#include <GLES3/gl3.h>

#include <utility>

#include "gpu/processing_queue.h"

namespace zanvio {

StillPictureSource::StillPictureSource(const RgbaImage& image, int announcedRotation) : size_{image.width, image.height} {
    setAnnouncedRotation(announcedRotation);
    // Waiting here lets the task use the caller's image by reference.
    ProcessingQueue::shared().runSync([&] {
        framebuffer_ = std::make_shared<Framebuffer>(size_, false);
        framebuffer_->upload(image.pixels.data());
    });
}

void StillPictureSource::processImage() {
    ProcessingQueue::shared().runSync([&] {
        sendFrame(framebuffer_, MediaTime{0, 600});
        processed_ = true;
    });
}

void RawFrameSource::processFrame(const uint8_t* rgba, ImageSize size, MediaTime time) {
    ProcessingQueue::shared().runSync([&] {
        FramebufferPtr framebuffer = FramebufferCache::shared().fetch(size);
        framebuffer->upload(rgba);
        sendFrame(framebuffer, time);
    });
}

void ReadbackSink::setInputSize(ImageSize /*size*/, int /*index*/) {}

void ReadbackSink::setInputFramebuffer(FramebufferPtr framebuffer, int /*index*/) {
    input_ = std::move(framebuffer);
}

void ReadbackSink::newFrameReady(MediaTime time, int /*index*/) {
    // Without a new framebuffer the call changes nothing, not even the frame count.
    if (!input_) {
        return;
    }
    if (readBack_) {
        const ImageSize size = input_->size();
        // Memory is allocated anew only when the size changes.
        if (frame_.width != size.width || frame_.height != size.height) {
            frame_ = RgbaImage(size.width, size.height);
        }
        input_->readPixels(frame_.pixels.data());
    } else {
        glFinish();
    }
    time_ = time;
    ++frames_;
    // Drops the sink's hold on the framebuffer; the next frame must set one again before it
    // counts.
    input_.reset();
}

RgbaImage ReadbackSink::lastFrame() const {
    RgbaImage copy;
    ProcessingQueue::shared().runSync([&] { copy = frame_; });
    return copy;
}

void ReadbackSink::exchangeLastFrame(RgbaImage& picture) {
    // Until another frame is read, lastFrame() returns the picture the caller handed in.
    ProcessingQueue::shared().runSync([&] { std::swap(frame_, picture); });
}

MediaTime ReadbackSink::lastTime() const {
    MediaTime time;
    ProcessingQueue::shared().runSync([&] { time = time_; });
    return time;
}

int ReadbackSink::frameCount() const {
    int count = 0;
    ProcessingQueue::shared().runSync([&] { count = frames_; });
    return count;
}

}  // namespace zanvio
