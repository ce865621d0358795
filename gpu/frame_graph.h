#pragma once

#include <memory>
#include <vector>

#include "base/geometry.h"
#include "base/media_time.h"
#include "base/object.h"
#include "gpu/framebuffer.h"

namespace zanvio {

// Something that receives frames at numbered inputs.
class FrameTarget {
public:
    virtual ~FrameTarget() = default;

    virtual void setInputSize(ImageSize size, int index) = 0;
    virtual void setInputFramebuffer(FramebufferPtr framebuffer, int index) = 0;
    virtual void setInputRotation(int code, int index) = 0;
    virtual void newFrameReady(MediaTime time, int index) = 0;

    // The input a connection without an explicit index takes.
    virtual int nextAvailableInputIndex() const { return 0; }
    virtual void reserveInputIndex(int /*index*/) {}
    virtual void releaseInputIndex(int /*index*/) {}
};

// Something that pushes frames to targets, each connected at one of its inputs.
// Connections are made and frames pushed on the processing queue.
class FrameSource {
public:
    struct Connection {
        std::shared_ptr<FrameTarget> target;
        int index;
    };

    virtual ~FrameSource() = default;

    // Connects to the target's first free input.
    virtual void addTarget(const std::shared_ptr<FrameTarget>& target);
    virtual void addTarget(const std::shared_ptr<FrameTarget>& target, int index);
    virtual void removeTarget(const std::shared_ptr<FrameTarget>& target);
    virtual void removeAllTargets();
    std::vector<Connection> connections() const;

protected:
    // Hands a frame to every target: size, rotation (when announce is set), picture, then
    // new-frame calls once all targets have the picture.
    void sendFrame(const FramebufferPtr& framebuffer, MediaTime time);
    // Rotation code announced to targets by sources such as cameras and pictures; filters leave
    // their targets' rotation alone.
    void setAnnouncedRotation(int code) { announcedRotation_ = code; }

    std::vector<Connection> connections_;

private:
    int announcedRotation_ = -1;
};

// A stage that is both: the common base of shader filters and filter groups.
class ImageFilter : public FrameSource, public FrameTarget, public Object {
public:
    // Renders at this pixel size whatever the input size; an empty size returns to the input's.
    // Takes effect on the processing queue, between frames.
    virtual void forceProcessingAtSize(ImageSize size) = 0;
};

}  // namespace zanvio
