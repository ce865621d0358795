#pragma once

#include "shell/parent_view_controller.h"

namespace zanvio {

// The five steps of making a video, and a way out.
class HowToPlayVC : public ParentViewController {
public:
    HowToPlayVC();

    ZANVIO_OUTLET(ui::Button, btnGotIt);
    ZANVIO_OUTLET(ui::Label, lblStepOneTitle);
    ZANVIO_OUTLET(ui::Label, lblStepOneDesc);
    ZANVIO_OUTLET(ui::Label, lblStepTwoTitle);
    ZANVIO_OUTLET(ui::Label, lblStepTwoDesc);
    ZANVIO_OUTLET(ui::Label, lblStepThreeTitle);
    ZANVIO_OUTLET(ui::Label, lblStepThreeDesc);
    ZANVIO_OUTLET(ui::Label, lblStepFourTitle);
    ZANVIO_OUTLET(ui::Label, lblStepFourDesc);
    ZANVIO_OUTLET(ui::Label, lblStepFiveTitle);
    ZANVIO_OUTLET(ui::Label, lblStepFiveDesc);
    ZANVIO_OUTLET(ui::LayoutConstraint, cnBottomOfGotIt, 34.0);
    ZANVIO_OUTLET(ui::LayoutConstraint, cnTopOfGotIt, 40.0);
    // Where the steps start under the title bar: lower under a large title than under a plain one.
    static constexpr double kStepsUnderLargeTitle = 124.0;
    static constexpr double kStepsUnderTitle = 72.0;
    ZANVIO_OUTLET(ui::LayoutConstraint, cnTopOfSteps, kStepsUnderLargeTitle);
    bool isFromOnboarding = false;

    void leftBarButtonClickedWithSender(ui::BarButtonItem& sender) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
};

}  // namespace zanvio
