#pragma once

#include <functional>
#include <memory>
#include <mutex>

#include "ui/outlets.h"

namespace zanvio::ui {

// Shows frames that arrive from another thread (a live camera picture). The newest frame wins:
// frames that come while one is waiting for the main queue replace it, so nothing queues up and
// the screen shows at most one frame per main-queue turn.
class LiveFrameView : public View {
public:
    LiveFrameView();
    ~LiveFrameView() override;

    Property<ImageRef> frame;
    // "resizeAspectFill" or "resizeAspect".
    Property<std::string> videoGravity{"resizeAspectFill"};
    // The size the drawing side shows the view at, in pixels; written by the drawing side.
    Property<int> shownPixelWidth{0};
    Property<int> shownPixelHeight{0};
    // Frames that reached the screen; frames replaced while waiting are not counted.
    Property<int> framesShown{0};

    using FrameSink = std::function<void(std::shared_ptr<const RgbaImage>)>;

    // From any thread.
    void post(std::shared_ptr<const RgbaImage> picture) { post(mailbox_, std::move(picture)); }
    // Posts to this view from any thread, for as long as anyone holds it; frames posted after
    // the view has gone are dropped.
    FrameSink frameSink() const;

private:
    struct Mailbox {
        std::mutex mutex;
        std::shared_ptr<const RgbaImage> waiting;
        bool deliveryScheduled = false;
        LiveFrameView* view = nullptr;  // cleared on the main queue when the view goes
    };
    static void post(const std::shared_ptr<Mailbox>& mailbox, std::shared_ptr<const RgbaImage> picture);
    static void deliver(const std::shared_ptr<Mailbox>& mailbox);

    std::shared_ptr<Mailbox> mailbox_;
};

}  // namespace zanvio::ui
