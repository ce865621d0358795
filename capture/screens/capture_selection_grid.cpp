/*
 * Fills a scroll view with pages of effect tiles and keeps those of the page in view running on
 * the second camera. show empties the grid and queues the build; a swipe that settles on another
 * page clears and rebuilds at once. buildEffectGrid places tiles for all pages but hands the
 * camera's frame size just to those of its own page; makeTile joins these to feed_ and lists their
 * pictures in liveViews_. clear undoes both, so it runs before a page is built anew. Without an
 * attached pipeline a build gives up with a log line.
 */
#include "capture/screens/capture_selection_grid.h"

#include "base/log.h"
#include "base/main_queue.h"
#include "capture/capture_pipeline.h"
#include "effects/effect_filter_combo.h"
#include "effects/effects_manager.h"
#include "shell/app_delegate.h"
#include "shell/extension_bundle.h"
#include "shell/localization.h"

namespace zanvio {

namespace {

// The app's orange.
const Color kCurrentTileBorder = colorFromHex("FF7A1A");

}  // namespace

CaptureSelectionGrid::CaptureSelectionGrid(Handlers handlers) : handlers_(std::move(handlers)) {
    cameraFilterScrollView.pagingEnabled.set(true);
    cameraFilterScrollView.showsHorizontalScrollIndicator.set(false);
    btnCloseGrid.setTitleForAllStates(localized("KClose"));
    btnCloseGrid.setKeyEquivalent(ui::KeyEquivalent::escape);
    pageIndicator.hidden.set(true);
}

CaptureSelectionGrid::~CaptureSelectionGrid() {
    feed_.disconnectAll();
    feed_.stopCapture();
}

int CaptureSelectionGrid::entryCount() const {
    return static_cast<int>(isDistortionSelected ? sharedList(&AppDelegate::arrDistortion).size()
                                                 : sharedList(&AppDelegate::arrEffect).size());
}

SelectionGridLayout CaptureSelectionGrid::layout() const {
    return {entryCount(), cameraFilterScrollView.boundsWidth, cameraFilterScrollView.boundsHeight, spacing, padding};
}

// Each kind keeps its own page index, so turning from distortions to colour filters and back
// returns to the page left.
void CaptureSelectionGrid::setCurrentPage(int page) {
    (isDistortionSelected ? filterCurrentIndex : effectCurrentIndex) = page;
    pageIndicator.currentPage.set(page);
}

void CaptureSelectionGrid::show(bool distortions) {
    // Set before anything else, because currentPage, entryCount and layout all answer for the kind
    // chosen here.
    isDistortionSelected = distortions;
    MainQueue::shared().async(weak_from_this(), [](CaptureSelectionGrid& grid) { grid.updatePageIndicator(); });
    clear();
    const int page = currentPage();
    pageIndicator.currentPage.set(page);
    cameraFilterScrollView.setContentOffset(page * cameraFilterScrollView.pageWidth());
    // The page is copied into the task, and the weak reference drops the task if the grid is gone
    // by then.
    MainQueue::shared().asyncAfter(0.1, weak_from_this(), [page](CaptureSelectionGrid& grid) { grid.buildEffectGrid(page); });
}

void CaptureSelectionGrid::clear() {
    // The rate is closed before the list is emptied: framesPerLiveTile reads the views through
    // liveViews_ and would give 0 afterwards.
    tileRate_.end(MainQueue::shared().now(), framesPerLiveTile(),
                  formatString("the grid showed %zu live tiles", liveViews_.size()));
    // These are plain pointers into the tiles, so they go before the tiles are removed.
    liveViews_.clear();
    cameraFilterScrollView.removeAllSubviews();
    feed_.disconnectAll();
    feed_.stopCapture();
}

void CaptureSelectionGrid::buildEffectGrid(int page) {
    if (!appDelegate() || !pipeline_) {
        logDebug("gpuCustomVideoCamera NIL");
        return;
    }
    logDebug("gpuCustomVideoCamera NOT NIL");
    pipeline_->setOverlaySoundPlaying(false);
    feed_ = LiveTileFeed(pipeline_->gpuCustomVideoCamera());

    const SelectionGridLayout grid = layout();
    cameraFilterScrollView.delegate = this;
    cameraFilterScrollView.setContentSize(grid.pageCount() * grid.gridWidth, grid.gridHeight);
    std::vector<std::shared_ptr<ui::View>> tiles;
    // The tag lookup keeps a second promotion tile from being added to a grid that already has
    // one.
    if (page == SelectionGridLayout::kPromotionPage && !cameraFilterScrollView.viewWithTag(ZanvioView::kTag)) {
        feed_.stopCapture();
        tiles.push_back(makePromotionTile(grid));
    }
    const ImageSize frameSize = pipeline_->currentOutputSize();
    for (int slot = 0; slot < grid.slotCount(); ++slot) {
        if (const auto entry = grid.entryOfSlot(slot)) {
            // Tiles of other pages get no frame size: they show a name and take taps, but makeTile
            // does not join them to the camera.
            const bool live = SelectionGridLayout::pageOfSlot(slot) == page;
            tiles.push_back(makeTile(grid, slot, *entry, live ? std::optional(frameSize) : std::nullopt));
        }
    }
    cameraFilterScrollView.addSubviews(std::move(tiles));
    if (!liveViews_.empty()) {
        tileRate_.begin(MainQueue::shared().now(), framesPerLiveTile());
    }
    pageIndicator.hidden.set(false);
}

int CaptureSelectionGrid::framesPerLiveTile() const {
    if (liveViews_.empty()) {
        return 0;
    }
    int frames = 0;
    for (const ui::LiveFrameView* view : liveViews_) {
        // Whole-number average: four views with 100, 98, 101 and 99 frames add up to 398 and give
        // 99. The empty list is answered above, which also avoids a division by zero.
        frames += view->framesShown;
    }
    return frames / static_cast<int>(liveViews_.size());
}

std::shared_ptr<ZanvioView> CaptureSelectionGrid::makePromotionTile(const SelectionGridLayout& grid) const {
    auto promotion = std::make_shared<ZanvioView>();
    promotion->setFrame(grid.promotionFrame());
    for (ui::Button* button : {&promotion->btnIcon, &promotion->btnDownArrow}) {
        button->setTapAction([redirect = handlers_.redirectToPranklet](ui::Button&) { redirect(); });
    }
    return promotion;
}

std::shared_ptr<CameraFilterView> CaptureSelectionGrid::makeTile(const SelectionGridLayout& grid, int slot, int entry,
                                                                std::optional<ImageSize> liveFrameSize) {
    auto tile = std::make_shared<CameraFilterView>();
    tile->backgroundColor.set(Color::clear());
    tile->setFrame(grid.slotFrame(slot));
    const auto index = static_cast<size_t>(entry);
    // The recipe in use is the catalogue record the capture screen was handed.
    const EffectSelection& inUse = pipeline_->selection();
    bool current = false;
    if (isDistortionSelected) {
        const auto& choice = *sharedList(&AppDelegate::arrDistortion)[index];
        tile->lblFilterName.text.set(localizedDistortionName(choice.distortion ? choice.distortion->name : std::string()));
        // The entry's own distortion is tested first, so an entry without one is not framed when
        // the selection's is missing as well.
        current = choice.distortion && inUse.selectedDistortion && choice.distortion == inUse.selectedDistortion->distortion;
    } else {
        const auto& choice = *sharedList(&AppDelegate::arrEffect)[index];
        tile->lblFilterName.text.set(localizedFilterName(choice.effect ? choice.effect->name : std::string()));
        current = choice.effect && inUse.selectedPhotoEffect && choice.effect == inUse.selectedPhotoEffect->effect;
    }
    // The effect in use is framed, so the user sees where they are.
    if (current) {
        tile->borderColor.set(kCurrentTileBorder);
        tile->borderWidth.set(3.0);
    }
    const auto& handler = isDistortionSelected ? handlers_.selectCameraFilter : handlers_.selectCameraEffect;
    // The handler is copied into the recogniser, and the index travels as the tag of the tapped
    // area, set two lines below.
    tile->addTapGestureRecognizer(tile->cameraFilterView, [handler](ui::View& tapped) { handler(tapped.tag); });
    tile->cameraFilterView.userInteractionEnabled.set(true);
    tile->cameraFilterView.tag.set(entry);
    // The outer tile is tagged apart from its live area: entry 3 becomes 6004 among the
    // distortions and 7004 among the colour filters.
    tile->tag.set((isDistortionSelected ? CameraFilterView::kDistortionTagBase : CameraFilterView::kEffectTagBase) + entry);
    if (liveFrameSize && feed_.hasCamera()) {
        if (auto effect = tileEffect(entry)) {
            feed_.connect(effect, tile->liveView(), *liveFrameSize);
            // The second liveView call finds the picture made by the first, so the feed and the
            // frame count use the same view.
            liveViews_.push_back(&tile->liveView());
            // Asked for once a tile is connected, so a page where no tile has an effect does not
            // ask for the second camera.
            feed_.startCapture();
        }
    }
    return tile;
}

std::shared_ptr<ImageFilter> CaptureSelectionGrid::tileEffect(int entry) const {
    const auto index = static_cast<size_t>(entry);
    if (isDistortionSelected) {
        return sharedList(&AppDelegate::arrDistortion)[index]->objEffectFilter;
    }
    const auto& chosen = pipeline_->selection().selectedDistortion;
    const auto& effect = sharedList(&AppDelegate::arrEffect)[index]->effect;
    // A colour filter is shown on top of the chosen distortion; with either missing there is
    // nothing to combine, and the tile stays without a picture.
    if (!chosen || !effect) {
        return nullptr;
    }
    return EffectsManager::effectWithDistortion(chosen->distortion, effect, false, false);
}

void CaptureSelectionGrid::updatePageIndicator() {
    const int entries = entryCount();
    // Rounded up, plus one page: at four items a page, 10 entries give (10 + 3) / 4 = 3, then 4
    // pages; an empty list still gives 1.
    pageIndicator.numberOfPages.set((entries + itemsPerPage - 1) / itemsPerPage + 1);
    pageIndicator.currentPage.set(currentPage());
}

void CaptureSelectionGrid::scrollViewDidEndDecelerating(ui::ScrollView& scrollView) {
    const int page = layout().pageAtOffset(scrollView.contentOffsetX);
    // A swipe that falls back to the same page keeps its running tiles instead of rebuilding them.
    if (page == currentPage()) {
        return;
    }
    setCurrentPage(page);
    clear();
    buildEffectGrid(page);
}

}  // namespace zanvio
