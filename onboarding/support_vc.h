#pragma once

#include "shell/parent_view_controller.h"

namespace zanvio {

// The closing screen: thanks, the tracking question, and on to the home screen.
class SupportVC : public ParentViewController {
public:
    SupportVC();

    ZANVIO_OUTLET(ui::Label, lblSupportOurTeam);
    ZANVIO_OUTLET(ui::Label, lblDesc);
    ZANVIO_OUTLET(ui::Label, lblThanksForSupport);
    ZANVIO_OUTLET(ui::LayoutConstraint, cnHeightOfMiddleIcon, 240.0);
    ZANVIO_OUTLET(ui::LayoutConstraint, cnTopOfSupport, 80.0);
    ZANVIO_OUTLET(ui::LayoutConstraint, cnBottomOfContinue, 20.0);
    ZANVIO_OUTLET(ui::Button, btnContinue);

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    void continueToHome();
};

}  // namespace zanvio
