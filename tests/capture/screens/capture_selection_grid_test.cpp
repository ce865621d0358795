/*
 * Checks the paged selection grid in two layers. The first tests feed plain numbers to the layout
 * arithmetic, covering slots, frames and the page reached at a scroll offset, with no screen
 * involved. The later ones drive a real capture screen through its buttons, swipes and taps and
 * read the outcome from the scroll view's subviews and the pipeline. Both layers use the same page
 * size, so offsets can be written as multiples of the page width. Work caused by an action sits on
 * a virtual main queue, so the helpers drain it before anything is checked.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "capture/capture_pipeline.h"
#include "effects/effect_filter_combo.h"
#include "tests/capture/screens/capture_screen_fixture.h"

namespace zanvio {
namespace {

// A 390 x 560 point grid: tiles of (390 - 10 - 30) / 2 = 175 by 560 / 2 - 30 = 250 points.
constexpr double kGridWidth = 390.0;
constexpr double kGridHeight = 560.0;

// The 10 is the gap between tiles and above the top row, the 15 the inset at the left: the second
// column starts at 15 + 175 + 10 = 200.
SelectionGridLayout layoutFor(int entries) {
    return {entries, kGridWidth, kGridHeight, 10.0, 15.0};
}

// Page 1 belongs to the promotion, so its four slots hold no entry and later entries move up by
// four. Ten entries give 14 slots: entry 4 lands in slot 8, and 14 slots need 4 pages. With two
// entries page 0 is left short, and the empty slots follow directly at slot 2.
TEST(SelectionGridLayout, PutsTheListAroundThePromotionPage) {
    struct Case {
        int entries;
        int pages;
        std::vector<std::optional<int>> entryBySlot;
    };
    const std::optional<int> none;
    const Case cases[] = {
        {10, 4, {0, 1, 2, 3, none, none, none, none, 4, 5, 6, 7, 8, 9}},
        {8, 3, {0, 1, 2, 3, none, none, none, none, 4, 5, 6, 7}},
        {2, 2, {0, 1, none, none, none, none}},
    };
    for (const Case& c : cases) {
        const SelectionGridLayout grid = layoutFor(c.entries);
        EXPECT_EQ(grid.slotCount(), static_cast<int>(c.entryBySlot.size())) << c.entries << " entries";
        EXPECT_EQ(grid.pageCount(), c.pages) << c.entries << " entries";
        for (int slot = 0; slot < grid.slotCount(); ++slot) {
            EXPECT_EQ(grid.entryOfSlot(slot), c.entryBySlot[static_cast<size_t>(slot)]) << c.entries << " entries, slot " << slot;
        }
        // slotCount() is one past the last slot, so this lookup must come back empty and not name
        // an entry beyond the list.
        EXPECT_EQ(grid.entryOfSlot(grid.slotCount()), none) << "past the last page";
    }
}

TEST(SelectionGridLayout, PlacesTwoByTwoTilesPerPage) {
    const SelectionGridLayout grid = layoutFor(10);
    EXPECT_DOUBLE_EQ(grid.tileWidth(), 175.0);
    EXPECT_DOUBLE_EQ(grid.tileHeight(), 250.0);
    struct Case {
        int slot;
        ui::Rect frame;
    };
    // Slots run left to right, then down, four to a page. Slot 9 is on page 2 (9 / 4) with
    // remainder 1, so it is top right at x = 780 + 200; slot 2 starts the second row at y = 10 +
    // 250 + 10 = 270.
    const Case cases[] = {
        {0, {15.0, 10.0, 175.0, 250.0}},
        {1, {200.0, 10.0, 175.0, 250.0}},
        {2, {15.0, 270.0, 175.0, 250.0}},
        {3, {200.0, 270.0, 175.0, 250.0}},
        {9, {2 * kGridWidth + 200.0, 10.0, 175.0, 250.0}},
        {13, {3 * kGridWidth + 200.0, 10.0, 175.0, 250.0}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(grid.slotFrame(c.slot), c.frame) << "slot " << c.slot;
    }
    // The promotion takes the size of a whole page, not of a tile, and starts at the same insets
    // as a page's first tile.
    EXPECT_EQ(grid.promotionFrame(), (ui::Rect{kGridWidth + 15.0, 10.0, kGridWidth, kGridHeight}));
}

TEST(SelectionGridLayout, TurnsThePageOnlyPastHalfAPage) {
    const SelectionGridLayout grid = layoutFor(10);
    struct Case {
        double offset;
        int page;
    };
    // Exactly half a page already turns it: 195 of 390 gives page 1, while 194.9 stays on page 0.
    // The same holds further on, where 584 is still page 1.
    const Case cases[] = {{0.0, 0}, {194.9, 0}, {195.0, 1}, {kGridWidth, 1}, {kGridWidth + 194.0, 1}, {2 * kGridWidth - 10.0, 2}};
    for (const Case& c : cases) {
        EXPECT_EQ(grid.pageAtOffset(c.offset), c.page) << "offset " << c.offset;
    }
}

class CaptureGrid : public testing::CaptureScreenFixture {
protected:
    // The sizes must be set between the push and the drain, because loading runs on the queue and
    // would otherwise happen before the grid has its test dimensions.
    std::shared_ptr<CaptureVC> open() {
        auto capture = push();
        capture->grid().cameraFilterScrollView.boundsWidth.set(kGridWidth);
        capture->grid().cameraFilterScrollView.boundsHeight.set(kGridHeight);
        screens_.drain();
        return capture;
    }

    // Opens the grid by its button and lets the tiles come.
    void openGrid(CaptureVC& capture, const char* button) {
        capture.perform(button);
        screens_.drain();
        // Draining runs what is due now; work scheduled a moment later waits until the virtual
        // clock is moved.
        screens_.queue->advance(0.1);
    }

    // Only the end of the deceleration is reported, with the final offset, so that one event has
    // to bring about the page change.
    void swipeTo(CaptureVC& capture, double offset) {
        capture.grid().cameraFilterScrollView.endDecelerating(offset);
        screens_.drain();
    }

    // The scroll view also holds the promotion, so tiles are picked out by type. They keep the
    // order of the subviews, which the tag comparisons and the use of the first tile rely on.
    static std::vector<std::shared_ptr<CameraFilterView>> tiles(CaptureVC& capture) {
        std::vector<std::shared_ptr<CameraFilterView>> found;
        for (const auto& view : capture.grid().cameraFilterScrollView.subviews()) {
            if (auto tile = std::dynamic_pointer_cast<CameraFilterView>(view)) {
                found.push_back(tile);
            }
        }
        return found;
    }

    static int promotions(CaptureVC& capture) {
        const auto& views = capture.grid().cameraFilterScrollView.subviews();
        return static_cast<int>(std::count_if(views.begin(), views.end(), [](const auto& view) {
            return std::dynamic_pointer_cast<ZanvioView>(view) != nullptr && view->tag == ZanvioView::kTag;
        }));
    }

    // A tile exists for each entry, but it counts as live only while its inner view contains the
    // camera view.
    static std::vector<int> liveTileTags(CaptureVC& capture) {
        std::vector<int> tags;
        for (const auto& tile : tiles(capture)) {
            if (tile->cameraFilterView.viewWithTag(CameraFilterView::kLiveViewTag)) {
                tags.push_back(tile->tag);
            }
        }
        return tags;
    }

};

TEST_F(CaptureGrid, ShowsLiveTilesOfTheCurrentPageAndThePromotionOnPageOneOnly) {
    auto capture = open();
    auto& grid = capture->grid();
    const int distortions = static_cast<int>(lists_->arrDistortion.size());
    // With nine entries page 2 is sure to be full, holding entries 4 to 7, which the tags 6005 to
    // 6008 below need.
    ASSERT_GE(distortions, 9) << "the catalogue fills more than two pages";
    EXPECT_TRUE(grid.pageIndicator.hidden.get());

    openGrid(*capture, "btnFilterActionHandle");
    EXPECT_TRUE(capture->gpuContainerView.hidden.get());
    EXPECT_FALSE(capture->collectionContainerView.hidden.get());
    EXPECT_FALSE(grid.pageIndicator.hidden.get());
    // Rounds up to full pages of four and adds the promotion: nine entries give 12 / 4 + 1 = 4.
    EXPECT_EQ(grid.pageIndicator.numberOfPages.get(), (distortions + 3) / 4 + 1);
    EXPECT_EQ(grid.cameraFilterScrollView.contentWidth.get(), grid.layout().pageCount() * kGridWidth);
    EXPECT_EQ(static_cast<int>(tiles(*capture).size()), distortions) << "every entry has its tile";
    EXPECT_EQ(liveTileTags(*capture), (std::vector<int>{6001, 6002, 6003, 6004})) << "only page 0 is live";
    EXPECT_EQ(promotions(*capture), 0);
    for (const auto& tile : tiles(*capture)) {
        // The outer tag tells the two lists apart, while the inner one is the bare index into the
        // list, counted from zero, which chooseTile looks for below.
        EXPECT_EQ(tile->tag, CameraFilterView::kDistortionTagBase + tile->cameraFilterView.tag);
    }

    swipeTo(*capture, kGridWidth * 0.4);
    EXPECT_EQ(grid.filterCurrentIndex, 0);
    EXPECT_EQ(liveTileTags(*capture).size(), 4u) << "short of half a page nothing is rebuilt";

    swipeTo(*capture, kGridWidth * 0.6);
    EXPECT_EQ(grid.filterCurrentIndex, 1);
    EXPECT_EQ(grid.pageIndicator.currentPage.get(), 1);
    EXPECT_EQ(promotions(*capture), 1);
    EXPECT_TRUE(liveTileTags(*capture).empty()) << "the promotion page has no live tile";

    swipeTo(*capture, kGridWidth * 2);
    EXPECT_EQ(promotions(*capture), 0) << "the promotion leaves with its page";
    EXPECT_EQ(liveTileTags(*capture), (std::vector<int>{6005, 6006, 6007, 6008}));

    // Closing and reopening comes back to the page last seen; the colour filters keep their own.
    capture->perform("btnCloseGrid");
    screens_.drain();
    openGrid(*capture, "btnFilterActionHandle");
    EXPECT_EQ(grid.cameraFilterScrollView.contentOffsetX.get(), 2 * kGridWidth);
    EXPECT_EQ(liveTileTags(*capture), (std::vector<int>{6005, 6006, 6007, 6008}));
    capture->perform("btnCloseGrid");
    screens_.drain();
    openGrid(*capture, "btnEffectActionHandle");
    EXPECT_EQ(grid.effectCurrentIndex, 0);
    EXPECT_EQ(liveTileTags(*capture), (std::vector<int>{7001, 7002, 7003, 7004}));
    EXPECT_EQ(grid.pageIndicator.numberOfPages.get(), (static_cast<int>(lists_->arrEffect.size()) + 3) / 4 + 1);
}

TEST_F(CaptureGrid, LiveTilesShowTheCameraAtTheirOwnSize) {
    auto capture = open();
    openGrid(*capture, "btnEffectActionHandle");
    const auto shown = tiles(*capture);
    ASSERT_FALSE(shown.empty());
    // The first tile is on page 0 and therefore live. Casting to a reference throws if the view
    // has another type, so the test cannot go on with a null pointer.
    auto& live = dynamic_cast<ui::LiveFrameView&>(*shown.front()->cameraFilterView.viewWithTag(CameraFilterView::kLiveViewTag));
    // The step of 0.0 keeps the virtual clock still while frames arrive in real time, for up to 30
    // seconds.
    ASSERT_TRUE(screens_.queue.pumpUntil([&] { return live.framesShown.get() > 2; }, 30.0, 0.0));
    const auto& picture = live.frame.get().picture;
    ASSERT_NE(picture, nullptr);
    const SelectionGridLayout grid = capture->grid().layout();
    // Aspect fill: one side matches the tile (plus the seam point), the other covers it.
    EXPECT_LE(std::min(picture->width - grid.tileWidth(), picture->height - grid.tileHeight()), 2.0);
    EXPECT_LE(picture->width, 2 * grid.tileWidth());
    EXPECT_LE(picture->height, 2 * grid.tileHeight());
}

TEST_F(CaptureGrid, EachChoiceRebuildsTheChainOnce) {
    auto capture = open();
    auto& pipeline = *capture->pipeline();
    const auto chooseTile = [&](const char* button, int index) {
        openGrid(*capture, button);
        // The loop runs over its own list of shared pointers, so a tap that empties the scroll
        // view neither destroys the tile nor disturbs the iteration.
        for (const auto& tile : tiles(*capture)) {
            if (tile->cameraFilterView.tag == index) {
                EXPECT_TRUE(tile->tap(tile->cameraFilterView));
            }
        }
        screens_.drain();
    };
    struct Case {
        const char* what;
        std::function<void()> choose;
    };
    // The cases share one screen and run in order, so the checks after the loop also show that
    // closing without a choice keeps both earlier ones.
    const Case cases[] = {
        {"distortion", [&] { chooseTile("btnFilterActionHandle", 3); }},
        {"colour filter", [&] { chooseTile("btnEffectActionHandle", 2); }},
        {"close", [&] {
             openGrid(*capture, "btnFilterActionHandle");
             capture->perform("btnCloseGrid");
             screens_.drain();
         }},
    };
    for (const Case& c : cases) {
        // Read before the grid opens, so the single build allowed covers the whole round trip of
        // opening, choosing and returning to the preview.
        const int before = pipeline.chainBuilds();
        c.choose();
        EXPECT_EQ(pipeline.chainBuilds(), before + 1) << c.what;
        EXPECT_TRUE(capture->collectionContainerView.hidden.get()) << c.what;
        EXPECT_FALSE(capture->gpuContainerView.hidden.get()) << c.what;
        EXPECT_TRUE(capture->grid().cameraFilterScrollView.subviews().empty()) << c.what << ": no tile stays live behind the preview";
    }
    // Indexes 3 and 2 differ from the fixture's starting 1 and 0, so an unchanged selection cannot
    // pass.
    EXPECT_EQ(pipeline.selection().selectedDistortion, lists_->arrDistortion[3]);
    EXPECT_EQ(pipeline.selection().selectedDistortionFilter, lists_->arrDistortion[3]->distortion->className);
    EXPECT_EQ(pipeline.selection().selectedPhotoEffect, lists_->arrEffect[2]);
    EXPECT_EQ(pipeline.selection().selectedEffect, lists_->arrEffect[2]->effect->name);
    EXPECT_EQ(capture->choices.selectedPhotoEffect, lists_->arrEffect[2]) << "the next recording uses the choice";
    // Looks at the running graph itself, since the selection could be updated without the chain
    // using it.
    EXPECT_EQ(pipeline.previewGraph()->distortion(), lists_->arrDistortion[3]->distortion);
}

}  // namespace
}  // namespace zanvio
