#pragma once

#include <memory>
#include <mutex>
#include <vector>

#include "base/rgba_image.h"

namespace zanvio {

// Camera buffers come back here once every receiver has let go, so a frame costs the capture
// thread no fresh memory and no page faults. Shared by the buffers it lends, which may outlive
// the capture.
class FrameRecycler : public std::enable_shared_from_this<FrameRecycler> {
public:
    std::shared_ptr<RgbaImage> take() {
        std::unique_ptr<RgbaImage> frame;
        {
            std::lock_guard lock(mutex_);
            if (!idle_.empty()) {
                frame = std::move(idle_.back());
                idle_.pop_back();
            }
        }
        if (!frame) {
            frame = std::make_unique<RgbaImage>();
        }
        return {frame.release(), [recycler = shared_from_this()](RgbaImage* returned) { recycler->giveBack(returned); }};
    }

private:
    // A frame or two in flight and one being filled; more idle ones would only hold memory.
    static constexpr size_t kKept = 4;

    void giveBack(RgbaImage* frame) {
        std::unique_ptr<RgbaImage> owned(frame);
        std::lock_guard lock(mutex_);
        if (idle_.size() < kKept) {
            idle_.push_back(std::move(owned));
        }
    }

    std::mutex mutex_;
    std::vector<std::unique_ptr<RgbaImage>> idle_;
};

}  // namespace zanvio
