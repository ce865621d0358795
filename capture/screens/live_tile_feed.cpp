#include "capture/screens/live_tile_feed.h"

#include <cmath>

#include "camera/camera_source.h"
#include "capture/capture_pipeline.h"
#include "capture/screens/live_preview_target.h"
#include "gpu/processing_queue.h"

namespace zanvio {

void LiveTileFeed::connect(const std::shared_ptr<ImageFilter>& effect, ui::LiveFrameView& view, ImageSize frameSize) {
    if (!camera_ || !effect) {
        return;
    }
    const ImageSize shown{static_cast<int>(std::lround(view.frameWidth)), static_cast<int>(std::lround(view.frameHeight))};
    const ImageSize renderSize = frameSize.empty() ? shown : previewRenderSize(frameSize, shown);
    auto target = std::make_shared<LivePreviewTarget>(view.frameSink());
    // Rewired between two frames, without waiting for them: an effect's first frame may take a
    // while to set up. The effect may have fed another tile before.
    ProcessingQueue::shared().runAsync([camera = camera_, effect, target = std::move(target), renderSize] {
        effect->removeAllTargets();
        effect->forceProcessingAtSize(renderSize);
        effect->addTarget(target);
        camera->addTarget(effect);
    });
}

void LiveTileFeed::disconnectAll() {
    if (camera_) {
        ProcessingQueue::shared().runAsync([camera = camera_] { camera->removeAllTargets(); });
    }
}

void LiveTileFeed::stopCapture() {
    if (camera_) {
        camera_->stopCameraCapture();
    }
}

void LiveTileFeed::startCapture() {
    if (camera_) {
        camera_->startCameraCapture();
    }
}

}  // namespace zanvio
