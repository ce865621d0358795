#pragma once

#include "shell/parent_view_controller.h"

namespace zanvio {

// The feedback screen the quick action opens: a plea to stay and a way to write to us.
class HoldUpVC : public ParentViewController {
public:
    HoldUpVC();

    ui::Label lblExclusiveFeatures;
    ui::Label lblWeListen;
    ui::Label lblHoldUp;
    ui::Label lblYourSupportMatters;
    ui::Label lblEveryUninstall;
    ui::Label lblStayBitLonger;
    ui::Label lblGiveUsChanceTo;
    ui::Label lblThankyou;
    ui::Button btnEmailFeedback;
    ui::Button btnClose;

    void btnEmailWithSender();
    void btnCloseWithSender();
    void leftBarButtonClickedWithSender(ui::BarButtonItem& sender) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
};

}  // namespace zanvio
