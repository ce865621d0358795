#pragma once

#include <memory>

#include "ui/live_frame_view.h"
#include "ui/nib_view.h"

namespace zanvio {

// A tile of the capture screen's selection grid: an effect live on the second camera, its name
// below. The live area's tag is the effect's index in its list.
class CameraFilterView : public ui::NibView {
public:
    // The live picture inside the live area.
    static constexpr int kLiveViewTag = 5008;
    static constexpr int kDistortionTagBase = 6001;
    static constexpr int kEffectTagBase = 7001;

    CameraFilterView();

    ZANVIO_OUTLET(ui::View, cameraFilterView);
    ZANVIO_OUTLET(ui::View, cameraContainerView);
    ZANVIO_OUTLET(ui::Label, lblFilterName);
    ZANVIO_OUTLET(ui::View, viewExtra);

    // The live picture tagged 5008 in the live area, made on first use to cover it.
    ui::LiveFrameView& liveView();
};

// The promotion tile for the maker's photo-booth product, on the grid's second page.
class ZanvioView : public ui::NibView {
public:
    static constexpr int kTag = 9090;

    ZanvioView();

    ZANVIO_OUTLET(ui::View, viewZanvio);
    ZANVIO_OUTLET(ui::Button, btnIcon);
    ZANVIO_OUTLET(ui::Button, btnDownArrow);
    ZANVIO_OUTLET(ui::Label, lblTitle);
    ZANVIO_OUTLET(ui::Label, lblDesc);
};

}  // namespace zanvio
