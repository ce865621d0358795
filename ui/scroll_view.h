#pragma once

#include "ui/outlets.h"

namespace zanvio::ui {

class ScrollView;

// What a screen hears from a scroll view it is the delegate of.
class ScrollViewDelegate {
public:
    virtual ~ScrollViewDelegate() = default;
    // A drag (or a programmatic scroll from the drawing side) has come to rest.
    virtual void scrollViewDidEndDecelerating(ScrollView& scrollView) = 0;
};

// A view whose subviews lie on a larger content area the person scrolls sideways. A paged one
// comes to rest on whole pages: past half a page it moves on, short of it it springs back.
class ScrollView : public View {
public:
    ScrollView();

    ScrollViewDelegate* delegate = nullptr;

    Property<double> contentWidth{0.0};
    Property<double> contentHeight{0.0};
    // How far the content is scrolled, in points; the drawing side follows it.
    Property<double> contentOffsetX{0.0};
    Property<bool> pagingEnabled{false};
    Property<bool> showsHorizontalScrollIndicator{true};

    void setContentSize(double width, double height);
    void setContentOffset(double x);
    // The drawing side: a movement ended at this offset.
    void endDecelerating(double offsetX);

    // The page width is the view's own width.
    double pageWidth() const { return boundsWidth; }
};

}  // namespace zanvio::ui
