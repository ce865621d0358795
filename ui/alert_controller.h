#pragma once

#include <functional>
#include <string>
#include <vector>

#include "ui/view_controller.h"

namespace zanvio::ui {

enum class AlertActionStyle { normal, cancel, destructive };

struct AlertAction {
    std::string title;
    AlertActionStyle style = AlertActionStyle::normal;
    std::function<void()> handler;
};

// A small dialog with a title, a message and one or two buttons. A tapped button closes the
// dialog, then runs its handler.
class AlertController : public ViewController {
public:
    AlertController(const std::string& alertTitle, const std::string& message);

    ZANVIO_OUTLET(Label, lblTitle);
    ZANVIO_OUTLET(Label, lblMessage);
    ZANVIO_OUTLET(Button, btnFirst);
    ZANVIO_OUTLET(Button, btnSecond);

    // The first two actions get buttons, in the order added.
    void addAction(AlertAction action);
    const std::vector<AlertAction>& actions() const { return actions_; }

    // The button of the action with this title, as the user would tap it; false when none.
    bool tapAction(const std::string& actionTitle);

private:
    void btnActionWithSender(const ActionEvent& event);
    void assignKeys();

    std::vector<AlertAction> actions_;
};

}  // namespace zanvio::ui
