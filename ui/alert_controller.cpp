/*
 * Runs a dialog with a title, a message and up to two buttons, each tied to an action by its
 * position in the list. Adding an action fills the next free button and hands out the Enter and
 * Escape keys again. A press, or tapAction by title, leads through the registered action to the
 * handler, which runs after the dismissal has been requested.
 */
#include "ui/alert_controller.h"

#include <algorithm>

namespace zanvio::ui {

AlertController::AlertController(const std::string& alertTitle, const std::string& message)
    : ViewController("AlertController") {
    registerAction("btnActionWithSender", [this](const ActionEvent& event) { btnActionWithSender(event); });
    lblTitle.text.set(alertTitle);
    lblTitle.hidden.set(alertTitle.empty());
    lblMessage.text.set(message);
    lblMessage.hidden.set(message.empty());
    // The tags are indexes into actions_, read back when a button is pressed.
    btnFirst.tag.set(0);
    btnSecond.tag.set(1);
    btnFirst.hidden.set(true);
    btnSecond.hidden.set(true);
    modalPresentationStyle = ModalPresentationStyle::overFullScreen;
}

void AlertController::addAction(AlertAction action) {
    const size_t index = actions_.size();
    // A third or later action is stored but gets no button or key, and tapAction does not look at
    // it.
    if (index < 2) {
        Button& button = index == 0 ? btnFirst : btnSecond;
        button.setTitleForAllStates(action.title);
        button.hidden.set(false);
    }
    actions_.push_back(std::move(action));
    assignKeys();
}

void AlertController::assignKeys() {
    // Enter takes the last button that does not cancel, Escape the cancelling one; a dialog
    // without a cancelling button closes on Escape through its first button.
    const size_t shown = std::min<size_t>(actions_.size(), 2);
    // Both start at 0, so a single button takes both keys. With a cancelling button first and
    // another second, Enter goes to index 1 and Escape to 0.
    size_t preferred = 0;
    size_t cancelling = 0;
    for (size_t index = 0; index < shown; ++index) {
        if (actions_[index].style == AlertActionStyle::cancel) {
            cancelling = index;
        } else {
            preferred = index;
        }
    }
    for (size_t index = 0; index < shown; ++index) {
        Button& button = index == 0 ? btnFirst : btnSecond;
        // Passes false as well as true, because a newly added action can move Enter from the first
        // button to the second.
        button.setKeyEquivalent(KeyEquivalent::enter, index == preferred);
        button.setKeyEquivalent(KeyEquivalent::escape, index == cancelling);
    }
}

bool AlertController::tapAction(const std::string& actionTitle) {
    for (size_t index = 0; index < actions_.size() && index < 2; ++index) {
        if (actions_[index].title == actionTitle) {
            perform("btnActionWithSender", {index == 0 ? &btnFirst : &btnSecond, {}});
            return true;
        }
    }
    return false;
}

void AlertController::btnActionWithSender(const ActionEvent& event) {
    // A negative tag would turn into a huge index here, so the one range check covers both ends.
    const auto index = static_cast<size_t>(event.senderTag());
    if (index >= actions_.size()) {
        return;
    }
    // Copied out so that the later call does not depend on what happens to actions_ during the
    // dismissal.
    auto handler = actions_[index].handler;
    // Keeps the dialog alive while it closes and its handler runs.
    auto self = shared_from_this();
    dismiss(true);
    if (handler) {
        handler();
    }
}

}  // namespace zanvio::ui
