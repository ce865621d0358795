/*
 * Finds an owner's outlets and actions by scanning its lists in the order of registration, so the
 * first of two equal names wins.
 */
#include "ui/outlet_owner.h"

namespace zanvio::ui {

int ActionEvent::senderTag() const {
    // A null sender also casts to null and so gives 0, the same as a view whose tag was left at
    // its default.
    const auto* view = dynamic_cast<const View*>(sender);
    return view ? view->tag.get() : 0;
}

Outlet* OutletOwner::outlet(const std::string& name) const {
    for (const auto& [outletName, outlet] : outlets_) {
        if (outletName == name) {
            return outlet;
        }
    }
    return nullptr;
}

bool OutletOwner::perform(const std::string& action, const ActionEvent& event) {
    for (const auto& [actionName, handler] : actions_) {
        if (actionName == action) {
            // A copy: the action may change the screen's actions or close the screen.
            auto run = handler;
            run(event);
            return true;
        }
    }
    return false;
}

bool OutletOwner::hasAction(const std::string& action) const {
    for (const auto& entry : actions_) {
        if (entry.first == action) {
            return true;
        }
    }
    return false;
}

}  // namespace zanvio::ui
