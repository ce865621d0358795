#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "ui/outlet_owner.h"

namespace zanvio::ui {

// A view drawn from its own interface file, named after its class, with outlets of its own and
// tap recognisers on them. The view itself is its outlet "view".
class NibView : public View, public OutletOwner {
public:
    explicit NibView(const std::string& className);

    using TapHandler = std::function<void(View& tapped)>;
    // Taps on the outlet (reported by the drawing side as the action "tap") go to the handler.
    void addTapGestureRecognizer(View& target, TapHandler handler);
    // A tap on the outlet, as the drawing side reports it; false when nothing listens there.
    bool tap(View& target);

private:
    std::vector<std::pair<View*, TapHandler>> recognizers_;
};

}  // namespace zanvio::ui
