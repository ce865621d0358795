#pragma once

#include "shell/parent_view_controller.h"

namespace zanvio {

// The five steps of making a video, and a way out.
class HowToPlayVC : public ParentViewController {
public:
    HowToPlayVC();

    ui::Button btnGotIt;
    ui::Label lblStepOneTitle;
    ui::Label lblStepOneDesc;
    ui::Label lblStepTwoTitle;
    ui::Label lblStepTwoDesc;
    ui::Label lblStepThreeTitle;
    ui::Label lblStepThreeDesc;
    ui::Label lblStepFourTitle;
    ui::Label lblStepFourDesc;
    ui::Label lblStepFiveTitle;
    ui::Label lblStepFiveDesc;
    ui::LayoutConstraint cnBottomOfGotIt;
    ui::LayoutConstraint cnTopOfGotIt;
    // Where the steps start under the title bar.
    ui::LayoutConstraint cnTopOfSteps;
    bool isFromOnboarding = false;

    void leftBarButtonClickedWithSender(ui::BarButtonItem& sender) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
};

}  // namespace zanvio
