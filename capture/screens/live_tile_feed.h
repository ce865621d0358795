#pragma once

#include <memory>

#include "base/geometry.h"
#include "gpu/frame_graph.h"
#include "ui/live_frame_view.h"

namespace zanvio {

class CameraSource;

// Connects the second camera through an effect to a tile's live picture. The effect renders
// no larger than the tile shows it, and the tile keeps only the newest frame, so four live
// tiles cost four small renders per camera frame and nothing queues up.
class LiveTileFeed {
public:
    explicit LiveTileFeed(std::shared_ptr<CameraSource> camera) : camera_(std::move(camera)) {}

    bool hasCamera() const { return camera_ != nullptr; }
    // camera -> effect -> view; frameSize is the camera's frame size (empty when not known yet).
    void connect(const std::shared_ptr<ImageFilter>& effect, ui::LiveFrameView& view, ImageSize frameSize);
    // The camera feeds no tile any more.
    void disconnectAll();
    void stopCapture();
    void startCapture();

private:
    std::shared_ptr<CameraSource> camera_;
};

}  // namespace zanvio
