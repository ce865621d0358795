#pragma once

#include "ui/outlets.h"

namespace zanvio::ui {

// A row of dots, one per page, the current one lit.
class PageControl : public View {
public:
    PageControl() : View("PageControl") {
        expose("numberOfPages", numberOfPages);
        expose("currentPage", currentPage);
        expose("pageIndicatorTintColor", pageIndicatorTintColor);
        expose("currentPageIndicatorTintColor", currentPageIndicatorTintColor);
    }

    Property<int> numberOfPages{0};
    Property<int> currentPage{0};
    Property<Color> pageIndicatorTintColor{Color{1.0, 1.0, 1.0, 0.35}};
    Property<Color> currentPageIndicatorTintColor{Color::white()};
};

}  // namespace zanvio::ui
