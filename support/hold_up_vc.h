#pragma once

#include "shell/parent_view_controller.h"

namespace zanvio {

// The feedback screen the quick action opens: a plea to stay and a way to write to us.
class HoldUpVC : public ParentViewController {
public:
    HoldUpVC();

    ZANVIO_OUTLET(ui::Label, lblExclusiveFeatures);
    ZANVIO_OUTLET(ui::Label, lblWeListen);
    ZANVIO_OUTLET(ui::Label, lblHoldUp);
    ZANVIO_OUTLET(ui::Label, lblYourSupportMatters);
    ZANVIO_OUTLET(ui::Label, lblEveryUninstall);
    ZANVIO_OUTLET(ui::Label, lblStayBitLonger);
    ZANVIO_OUTLET(ui::Label, lblGiveUsChanceTo);
    ZANVIO_OUTLET(ui::Label, lblThankyou);
    ZANVIO_OUTLET(ui::Button, btnEmailFeedback);
    ZANVIO_OUTLET(ui::Button, btnClose);

    void btnEmailWithSender();
    void btnCloseWithSender();
    void leftBarButtonClickedWithSender(ui::BarButtonItem& sender) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
};

}  // namespace zanvio
