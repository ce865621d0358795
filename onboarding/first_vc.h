#pragma once

#include "shell/parent_view_controller.h"

namespace zanvio {

// The welcome screen, root of the first-run flow.
class FirstVC : public ParentViewController {
public:
    FirstVC();

    ui::Label lblMakeYourVideoFunny;
    ui::Label lblFirstDesc;
    ui::Button btnLetsStart;
    ui::LayoutConstraint cnBottomOfDesc;

    void btnLetsStartClicked();
    void btnCloseClicked();

protected:
    void viewDidLoad() override;
};

}  // namespace zanvio
