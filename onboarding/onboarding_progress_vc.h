#pragma once

#include <array>
#include <memory>

#include "onboarding/onboarding_step.h"
#include "ui/container_view.h"

namespace zanvio {

// The eleven steps under a progress bar, slid in and out of one container.
class OnboardingProgressVC : public ParentViewController {
public:
    static constexpr int kStepCount = 11;

    OnboardingProgressVC();

    ZANVIO_OUTLET(ui::ContainerView, viewContainer);
    ZANVIO_OUTLET(ui::Button, btnBack);
    ZANVIO_OUTLET(ui::View, viewContinue);
    ZANVIO_OUTLET(ui::Button, btnContinue);
    ZANVIO_OUTLET(ui::View, viewProgressBarContainer);
    ZANVIO_OUTLET(ui::LayoutConstraint, widthOfProgressbar);
    ZANVIO_OUTLET(ui::LayoutConstraint, bottomOfContinue, 34.0);
    // The step shown, from 1.
    int currentIndex = 1;

    void btnContinueClicked();
    void btnBackClicked();

    // Step 1 to 11, created on first need and kept.
    const std::shared_ptr<OnboardingStepVC>& vc(int step);
    bool continueEnabled() const { return btnContinue.userInteractionEnabled; }

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;

private:
    void enableContinue();
    void disableContinue();
    void slide(int from, int to);
    void updateProgressBar(double seconds);

    std::array<std::shared_ptr<OnboardingStepVC>, kStepCount> steps_;
    Subscription barWidthWatch_;
};

}  // namespace zanvio
