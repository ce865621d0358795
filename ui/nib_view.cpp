/*
 * Sends a tap on an outlet to the first recogniser added for it, matching views by address.
 */
#include "ui/nib_view.h"

namespace zanvio::ui {

NibView::NibView(const std::string& className) : View(className), OutletOwner(className) {
    registerOutlet("view", *this);
    registerAction("tap", [this](const ActionEvent& event) {
        // A null sender and one that is no View both give null here, and the tap is dropped.
        if (auto* target = dynamic_cast<View*>(event.sender)) {
            tap(*target);
        }
    });
}

void NibView::addTapGestureRecognizer(View& target, TapHandler handler) {
    recognizers_.emplace_back(&target, std::move(handler));
}

bool NibView::tap(View& target) {
    for (const auto& [view, handler] : recognizers_) {
        // A target with interaction switched off takes no tap, so the result is false.
        if (view == &target && target.userInteractionEnabled) {
            // A copy: the handler may take this view, and its recognisers, away.
            const TapHandler heard = handler;
            heard(target);
            return true;
        }
    }
    return false;
}

}  // namespace zanvio::ui
