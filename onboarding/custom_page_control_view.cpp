/*
 * Draws a page indicator as a centred row of bars that follows three observed values. A new page
 * count rebuilds the bars, a new current page only recolours them, and a new width only moves
 * them.
 */
#include "onboarding/custom_page_control_view.h"

namespace zanvio {

CustomPageControlView::CustomPageControlView() : ui::View("CustomPageControlView") {
    expose("numberOfPages", numberOfPages);
    expose("currentPage", currentPage);
    pagesWatch_ = numberOfPages.subscribe([this] { rebuildIndicators(); });
    pageWatch_ = currentPage.subscribe([this] { recolorIndicators(); });
    widthWatch_ = boundsWidth.subscribe([this] { layoutIndicators(); });
}

double CustomPageControlView::firstIndicatorX(double width) const {
    // Three pages take 3 * 14 + 2 * 6 = 54, so in a width of 200 the row starts at 73.
    const double count = numberOfPages;
    const double rowWidth = indicatorWidth * count + indicatorSpacing * (count - 1.0);
    return (width - rowWidth) / 2.0;
}

void CustomPageControlView::rebuildIndicators() {
    // The old bars must leave the view before the list is cleared, as the list is what identifies
    // them.
    for (const auto& indicator : indicators) {
        removeSubview(*indicator);
    }
    indicators.clear();
    for (int page = 0; page < numberOfPages; ++page) {
        auto indicator = std::make_shared<ui::View>();
        indicator->cornerRadius.set(indicatorHeight / 2.0);
        indicators.push_back(indicator);
    }
    // Colour and position are set before the bars join the view.
    recolorIndicators();
    layoutIndicators();
    for (const auto& indicator : indicators) {
        addSubview(indicator);
    }
}

void CustomPageControlView::recolorIndicators() {
    for (size_t page = 0; page < indicators.size(); ++page) {
        // A current page outside the row leaves every bar unselected.
        indicators[page]->backgroundColor.set(static_cast<int>(page) == currentPage ? selectedColor : unselectedColor);
    }
}

void CustomPageControlView::layoutIndicators() {
    double x = firstIndicatorX(boundsWidth);
    for (const auto& indicator : indicators) {
        indicator->translationX.set(x);
        x += indicatorWidth + indicatorSpacing;
    }
}

}  // namespace zanvio
