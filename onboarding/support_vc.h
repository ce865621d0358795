#pragma once

#include "shell/parent_view_controller.h"

namespace zanvio {

// The closing screen: thanks, the tracking question, and on to the home screen.
class SupportVC : public ParentViewController {
public:
    SupportVC();

    ui::Label lblSupportOurTeam;
    ui::Label lblDesc;
    ui::Label lblThanksForSupport;
    ui::LayoutConstraint cnHeightOfMiddleIcon;
    ui::LayoutConstraint cnTopOfSupport;
    ui::LayoutConstraint cnBottomOfContinue;
    ui::Button btnContinue;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    void continueToHome();
};

}  // namespace zanvio
