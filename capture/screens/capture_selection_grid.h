#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "capture/screens/camera_filter_view.h"
#include "capture/screens/live_tile_feed.h"
#include "capture/screens/preview_rate_log.h"
#include "capture/screens/selection_grid_layout.h"
#include "ui/page_control.h"
#include "ui/scroll_view.h"

namespace zanvio {

class CapturePipeline;

// The capture screen's paged grid of live tiles, on distortions or on colour filters. Only the
// four tiles of the current page are live; every page change builds its page from nothing.
class CaptureSelectionGrid : public ui::ScrollViewDelegate, public std::enable_shared_from_this<CaptureSelectionGrid> {
public:
    struct Handlers {
        // A tile was tapped: its index in the distortions or the colour filters.
        std::function<void(int)> selectCameraFilter;
        std::function<void(int)> selectCameraEffect;
        // A button of the promotion tile.
        std::function<void()> redirectToPranklet;
    };

    explicit CaptureSelectionGrid(Handlers handlers);
    ~CaptureSelectionGrid() override;

    ui::ScrollView cameraFilterScrollView;
    ui::PageControl pageIndicator;
    ui::Button btnCloseGrid;

    bool isDistortionSelected = true;
    int filterCurrentIndex = 0;
    int effectCurrentIndex = 0;
    double spacing = 10.0;
    double padding = 15.0;
    int itemsPerPage = SelectionGridLayout::kItemsPerPage;

    // Clears the grid and turns to the kind's last page; the tiles come 0.1 s later.
    // The chain whose second camera feeds the tiles and whose distortion the colour filters join.
    void attach(std::shared_ptr<CapturePipeline> pipeline) { pipeline_ = std::move(pipeline); }
    void show(bool distortions);
    // Builds the tiles of a page; only that page's tiles are live.
    void buildEffectGrid(int page);
    void updatePageIndicator();
    // Takes every tile away and stops the second camera.
    void clear();

    void scrollViewDidEndDecelerating(ui::ScrollView& scrollView) override;

    int currentPage() const { return isDistortionSelected ? filterCurrentIndex : effectCurrentIndex; }
    SelectionGridLayout layout() const;

private:
    int entryCount() const;
    void setCurrentPage(int page);
    std::shared_ptr<ZanvioView> makePromotionTile(const SelectionGridLayout& layout) const;
    // A tile on the current page is live: it gets the camera's frame size.
    std::shared_ptr<CameraFilterView> makeTile(const SelectionGridLayout& layout, int slot, int entry,
                                               std::optional<ImageSize> liveFrameSize);
    // What a live tile shows of the second camera: the distortion alone, or the colour filter on
    // top of the chosen distortion.
    std::shared_ptr<ImageFilter> tileEffect(int entry) const;
    // Frames each live tile showed on average so far.
    int framesPerLiveTile() const;

    std::shared_ptr<CapturePipeline> pipeline_;
    Handlers handlers_;
    LiveTileFeed feed_{nullptr};
    std::vector<const ui::LiveFrameView*> liveViews_;
    PreviewRateLog tileRate_;
};

}  // namespace zanvio
