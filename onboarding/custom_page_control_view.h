#pragma once

#include <memory>
#include <vector>

#include "base/color.h"
#include "ui/outlets.h"

namespace zanvio {

// A row of small rounded bars, the current page's in orange.
class CustomPageControlView : public ui::View {
public:
    CustomPageControlView();

    ui::Property<int> numberOfPages{0};
    ui::Property<int> currentPage{0};
    double indicatorWidth = 14.0;
    double indicatorHeight = 8.0;
    double indicatorSpacing = 6.0;
    Color selectedColor{245.0 / 255.0, 124.0 / 255.0, 0.0, 1.0};
    Color unselectedColor{221.0 / 255.0, 221.0 / 255.0, 221.0 / 255.0, 1.0};
    std::vector<std::shared_ptr<ui::View>> indicators;

    // Where the first indicator starts in a control of this width, so the row is centred.
    double firstIndicatorX(double width) const;

private:
    void rebuildIndicators();
    void recolorIndicators();
    void layoutIndicators();

    Subscription pagesWatch_;
    Subscription pageWatch_;
    Subscription widthWatch_;
};

}  // namespace zanvio
