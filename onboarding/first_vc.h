#pragma once

#include "shell/parent_view_controller.h"

namespace zanvio {

// The welcome screen, root of the first-run flow.
class FirstVC : public ParentViewController {
public:
    FirstVC();

    ZANVIO_OUTLET(ui::Label, lblMakeYourVideoFunny);
    ZANVIO_OUTLET(ui::Label, lblFirstDesc);
    ZANVIO_OUTLET(ui::Button, btnLetsStart);
    ZANVIO_OUTLET(ui::LayoutConstraint, cnBottomOfDesc, 40.0);

    void btnLetsStartClicked();

protected:
    void viewDidLoad() override;
};

}  // namespace zanvio
