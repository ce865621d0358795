/*
 * Checks when a blend with two inputs renders and how sources are assigned to its inputs. Frames
 * are pushed by hand with chosen times, and the sink's frame count and last time show which pushes
 * caused a render. A still overlay counts as present for all base frames, while a moving one must
 * deliver a new frame before the next render.
 */
#include <gtest/gtest.h>

#include "gpu/filters/blend_filters.h"
#include "gpu/picture_sources.h"
#include "gpu/processing_queue.h"

namespace zanvio {
namespace {

struct Rig {
    std::shared_ptr<BlendFilter> blend = std::make_shared<BlendFilter>(BlendMode::Difference);
    std::shared_ptr<RawFrameSource> base = std::make_shared<RawFrameSource>();
    std::shared_ptr<ReadbackSink> sink = std::make_shared<ReadbackSink>();
    RgbaImage frame{4, 4};

    // Connects just the output. The base is left for the tests to attach, because the order of
    // connection decides which input it gets.
    Rig() { blend->addTarget(sink); }
    // Ticks are 1/600 of a second.
    void sendBase(int64_t tick) { base->processFrame(frame.pixels.data(), {4, 4}, MediaTime{tick, 600}); }
};

TEST(TwoInputFilter, AStillOverlayLetsEveryBaseFrameRender) {
    Rig rig;
    StillPictureSource overlay(RgbaImage(4, 4));
    attachStillPicture(overlay, rig.blend);
    rig.base->addTarget(rig.blend);
    rig.sendBase(10);
    rig.sendBase(20);
    rig.sendBase(30);
    EXPECT_EQ(rig.sink->frameCount(), 3);
    EXPECT_EQ(rig.sink->lastTime(), (MediaTime{30, 600}));
}

TEST(TwoInputFilter, AMovingOverlayWaitsForANewFrameOnBothInputs) {
    Rig rig;
    auto overlay = std::make_shared<RawFrameSource>();
    // Taking input 1 explicitly leaves input 0 for the base, which is attached without an index.
    overlay->addTarget(rig.blend, 1);
    rig.base->addTarget(rig.blend);
    const RgbaImage picture(4, 4);
    const auto sendOverlay = [&](int64_t tick) { overlay->processFrame(picture.pixels.data(), {4, 4}, MediaTime{tick, 600}); };

    rig.sendBase(10);
    EXPECT_EQ(rig.sink->frameCount(), 0) << "no overlay yet";
    // The overlay's arrival triggers the render, yet the result carries the base's tick 10 and not
    // 500.
    sendOverlay(500);
    EXPECT_EQ(rig.sink->frameCount(), 1);
    EXPECT_EQ(rig.sink->lastTime(), (MediaTime{10, 600})) << "the base's time";
    rig.sendBase(20);
    // Replaces the waiting frame of tick 20, so the next overlay frame is paired with tick 30 and
    // two base frames give one render.
    rig.sendBase(30);
    EXPECT_EQ(rig.sink->frameCount(), 1) << "the overlay has not moved on";
    sendOverlay(520);
    EXPECT_EQ(rig.sink->frameCount(), 2);
    EXPECT_EQ(rig.sink->lastTime(), (MediaTime{30, 600})) << "the newest base frame";
}

TEST(TwoInputFilter, AConnectionWithoutIndexTakesTheFirstFreeInput) {
    auto blend = std::make_shared<BlendFilter>(BlendMode::Screen);
    auto first = std::make_shared<RawFrameSource>();
    auto overlay = std::make_shared<RawFrameSource>();
    auto base = std::make_shared<RawFrameSource>();
    EXPECT_EQ(blend->nextAvailableInputIndex(), 0);

    overlay->addTarget(blend, 1);
    base->addTarget(blend);
    EXPECT_EQ(base->connections().front().index, 0) << "input 1 was taken first";

    // Frees input 0 while the overlay still holds input 1, so the next source must be given 0.
    base->removeTarget(blend);
    first->addTarget(blend);
    EXPECT_EQ(first->connections().front().index, 0) << "a released input is free again";
    base->addTarget(blend);
    // The overlay was attached to input 1 and is still connected, yet the base is given 1 because
    // input 0 now belongs to the first source.
    EXPECT_EQ(base->connections().front().index, 1);
}

}  // namespace
}  // namespace zanvio
