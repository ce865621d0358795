#include <gtest/gtest.h>

#include <thread>

#include "tests/support/capture_test_support.h"
#include "ui/live_frame_view.h"

namespace zanvio {
namespace {

std::shared_ptr<const RgbaImage> frameOfWidth(int width) {
    return std::make_shared<const RgbaImage>(width, 1);
}

TEST(LiveFrameView, TheNewestFrameWinsAndNothingQueuesUp) {
    testing::VirtualMainQueue queue;
    ui::LiveFrameView view;
    const auto sink = view.frameSink();
    std::thread camera([&] {
        for (int width = 1; width <= 5; ++width) {
            sink(frameOfWidth(width));
        }
    });
    camera.join();
    EXPECT_EQ(view.framesShown.get(), 0) << "frames reach the screen on the main queue only";
    queue->drain();
    EXPECT_EQ(view.framesShown.get(), 1);
    ASSERT_NE(view.frame.get().picture, nullptr);
    EXPECT_EQ(view.frame.get().picture->width, 5);

    // Once delivered, the next frame is delivered again.
    view.post(frameOfWidth(6));
    queue->drain();
    EXPECT_EQ(view.framesShown.get(), 2);
    EXPECT_EQ(view.frame.get().picture->width, 6);
}

TEST(LiveFrameView, FramesForAViewThatHasGoneAreDropped) {
    testing::VirtualMainQueue queue;
    ui::LiveFrameView::FrameSink sink;
    {
        ui::LiveFrameView view;
        sink = view.frameSink();
        sink(frameOfWidth(1));  // waiting for the main queue when the view goes
    }
    sink(frameOfWidth(2));
    // Under the address sanitizer, a delivery to the view that went would be a use after free.
    queue->drain();
}

}  // namespace
}  // namespace zanvio
