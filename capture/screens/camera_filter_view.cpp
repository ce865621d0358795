/*
 * Builds the grid's two kinds of tile from their nibs; a selection tile gets its picture view when
 * liveView is first called, so a tile that never goes live carries none.
 */
#include "capture/screens/camera_filter_view.h"

#include "shell/localization.h"

namespace zanvio {

CameraFilterView::CameraFilterView() : ui::NibView("CameraFilterView") {
}

ui::LiveFrameView& CameraFilterView::liveView() {
    // The tag is the one record of the picture, so later calls find the same view instead of
    // stacking another.
    if (auto* shown = dynamic_cast<ui::LiveFrameView*>(cameraFilterView.viewWithTag(kLiveViewTag))) {
        return *shown;
    }
    auto live = std::make_shared<ui::LiveFrameView>();
    live->tag.set(kLiveViewTag);
    // One point more each way, so no seam shows at the rounded edges.
    live->setFrame({0.0, 0.0, frameWidth + 1.0, frameHeight + 1.0});
    live->userInteractionEnabled.set(false);
    ui::LiveFrameView& view = *live;
    cameraFilterView.addSubview(std::move(live));
    return view;
}

ZanvioView::ZanvioView() : ui::NibView("ZanvioView") {
    lblTitle.text.set(localized("KPranklet"));
    lblDesc.text.set(localized("KTakeFunnyPhotos"));
    tag.set(kTag);
}

}  // namespace zanvio
