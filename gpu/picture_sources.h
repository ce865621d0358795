#pragma once

#include <memory>

#include "base/rgba_image.h"
#include "gpu/frame_graph.h"

namespace zanvio {

// A still picture uploaded once; sends it to its targets whenever asked to process it.
class StillPictureSource : public FrameSource, public Object {
public:
    explicit StillPictureSource(const RgbaImage& image, int announcedRotation = -1);

    void processImage();
    // True once the picture has been sent at least once.
    bool hasProcessedImage() const { return processed_; }
    ImageSize size() const { return size_; }

private:
    FramebufferPtr framebuffer_;
    ImageSize size_;
    bool processed_ = false;
};

// Pushes caller-supplied RGBA frames (camera buffers, benchmarks) into the graph.
class RawFrameSource : public FrameSource, public Object {
public:
    // Code announced to every target with each frame (the camera's orientation).
    void setOutputRotation(int code) { setAnnouncedRotation(code); }
    // Uploads rows of tightly packed RGBA and sends the frame. Runs on the processing queue.
    void processFrame(const uint8_t* rgba, ImageSize size, MediaTime time);
};

// Reads every frame it receives back into memory as RGBA rows.
class ReadbackSink : public FrameTarget, public Object {
public:
    // With readback off the sink only waits for the GPU to finish (benchmarks).
    explicit ReadbackSink(bool readBack = true) : readBack_(readBack) {}

    void setInputSize(ImageSize size, int index) override;
    void setInputFramebuffer(FramebufferPtr framebuffer, int index) override;
    void setInputRotation(int /*code*/, int /*index*/) override {}
    void newFrameReady(MediaTime time, int index) override;

    // The last frame read (call after the frame was processed).
    RgbaImage lastFrame() const;
    // Swaps the last frame read with the caller's picture, whose memory the next frame is read
    // into when it has the size: no frame is copied or allocated anew.
    void exchangeLastFrame(RgbaImage& picture);
    MediaTime lastTime() const;
    int frameCount() const;

private:
    bool readBack_;
    FramebufferPtr input_;
    RgbaImage frame_;
    MediaTime time_;
    int frames_ = 0;
};

}  // namespace zanvio
