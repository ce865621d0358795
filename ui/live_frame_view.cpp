/*
 * Carries pictures from any thread to a view property on the main queue through a shared one-slot
 * mailbox. Posting fills the slot and schedules a delivery unless one is pending; delivery empties
 * it and updates the view. Sinks share the mailbox, not the view, so they may outlive it.
 */
#include "ui/live_frame_view.h"

#include "base/main_queue.h"

namespace zanvio::ui {

LiveFrameView::LiveFrameView() : View("LiveFrameView"), mailbox_(std::make_shared<Mailbox>()) {
    expose("frame", frame);
    expose("videoGravity", videoGravity);
    expose("shownPixelWidth", shownPixelWidth);
    expose("shownPixelHeight", shownPixelHeight);
    expose("framesShown", framesShown);
    mailbox_->view = this;
}

LiveFrameView::~LiveFrameView() {
    std::lock_guard lock(mailbox_->mutex);
    mailbox_->view = nullptr;
    mailbox_->waiting.reset();
}

LiveFrameView::FrameSink LiveFrameView::frameSink() const {
    return [mailbox = mailbox_](std::shared_ptr<const RgbaImage> picture) { post(mailbox, std::move(picture)); };
}

void LiveFrameView::post(const std::shared_ptr<Mailbox>& mailbox, std::shared_ptr<const RgbaImage> picture) {
    {
        std::lock_guard lock(mailbox->mutex);
        if (!mailbox->view) {
            return;
        }
        // Replaces a picture still waiting; the delivery already scheduled will take the newer
        // one.
        mailbox->waiting = std::move(picture);
        if (mailbox->deliveryScheduled) {
            return;
        }
        mailbox->deliveryScheduled = true;
    }
    MainQueue::shared().async([mailbox] { deliver(mailbox); });
}

void LiveFrameView::deliver(const std::shared_ptr<Mailbox>& mailbox) {
    std::shared_ptr<const RgbaImage> picture;
    LiveFrameView* view = nullptr;
    {
        std::lock_guard lock(mailbox->mutex);
        picture = std::move(mailbox->waiting);
        // Cleared under the same lock that empties the slot, so a later post schedules its own
        // delivery.
        mailbox->deliveryScheduled = false;
        view = mailbox->view;
    }
    // The view lives and dies on the main queue, so it cannot go between the check and the use.
    if (view && picture) {
        view->frame.set(ImageRef::of(std::move(picture)));
        view->framesShown.set(view->framesShown + 1);
    }
}

}  // namespace zanvio::ui
