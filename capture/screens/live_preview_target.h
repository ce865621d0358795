#pragma once

#include <functional>
#include <memory>

#include "gpu/picture_sources.h"

namespace zanvio {

// The end of the preview graph: reads each finished frame back and hands it to the screen.
// Runs on the processing queue; the screen decides which frames it shows.
class LivePreviewTarget : public FrameTarget, public Object {
public:
    using Show = std::function<void(std::shared_ptr<const RgbaImage>)>;

    explicit LivePreviewTarget(Show show) : show_(std::move(show)) {}

    void setInputSize(ImageSize size, int index) override { readback_.setInputSize(size, index); }
    void setInputFramebuffer(FramebufferPtr framebuffer, int index) override {
        readback_.setInputFramebuffer(std::move(framebuffer), index);
    }
    void setInputRotation(int /*code*/, int /*index*/) override {}
    void newFrameReady(MediaTime time, int index) override;

private:
    ReadbackSink readback_;
    Show show_;
};

}  // namespace zanvio
