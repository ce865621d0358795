/*
 * Holds the sideways scroll position and works out where a finished movement comes to rest.
 */
#include "ui/scroll_view.h"

#include <algorithm>
#include <cmath>

namespace zanvio::ui {

ScrollView::ScrollView() : View("ScrollView") {
    expose("contentWidth", contentWidth);
    expose("contentHeight", contentHeight);
    expose("contentOffsetX", contentOffsetX);
    expose("pagingEnabled", pagingEnabled);
    expose("showsHorizontalScrollIndicator", showsHorizontalScrollIndicator);
}

void ScrollView::setContentSize(double width, double height) {
    contentWidth.set(width);
    contentHeight.set(height);
}

void ScrollView::setContentOffset(double x) {
    contentOffsetX.set(x);
}

void ScrollView::endDecelerating(double offsetX) {
    // Content narrower than the page gives 0 here, which keeps the clamp's upper bound from
    // falling below its lower one.
    const double furthest = std::max(0.0, contentWidth - pageWidth());
    double resting = std::clamp(offsetX, 0.0, furthest);
    if (pagingEnabled && pageWidth() > 0.0) {
        // With pages 320 wide and content 960, offset 500 gives floor(660 / 320) = 2 and rests at
        // 640; offset 470 gives 1 and rests at 320.
        resting = std::floor((resting + pageWidth() / 2.0) / pageWidth()) * pageWidth();
    }
    contentOffsetX.set(resting);
    if (delegate) {
        delegate->scrollViewDidEndDecelerating(*this);
    }
}

}  // namespace zanvio::ui
