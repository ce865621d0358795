/*
 * Declares five steps of the first-run flow, each a view controller whose labels and layout
 * constraints are bound as outlets. Steps 4 and 11 add only a load hook, and the progress screen
 * opens Continue as soon as it moves on to them. Steps 6, 8 and 10 also hold a timer or a
 * Typewriter, and on the way forward the progress screen keeps Continue shut until their
 * onCompletion runs.
 */
#pragma once

#include <memory>
#include <string>

#include "onboarding/onboarding_step.h"

namespace zanvio {

// Step 4: the comedy style the answers point to.
class OnbordingFourVC : public OnboardingStepVC {
public:
    OnbordingFourVC();
    ZANVIO_OUTLET(ui::Label, lblYourComedyStyle);
    ZANVIO_OUTLET(ui::Label, lblTheWild);
    ZANVIO_OUTLET(ui::Label, lblWildDesc);

protected:
    void viewDidLoad() override;
};

// Step 6: the odds of going viral count up to 87 %.
class OnbordingSixVC : public OnboardingStepVC {
public:
    OnbordingSixVC();
    ZANVIO_OUTLET(ui::Label, lblToGoViral);
    ZANVIO_OUTLET(ui::Label, lblGoViralDesc);
    ZANVIO_OUTLET(ui::Label, lblViralOdds);
    ZANVIO_OUTLET(ui::Label, lblPer);
    ZANVIO_OUTLET(ui::LayoutConstraint, cnTopOf87Percent, 80.0);
    // Lives as long as the step object, not the visit: the progress screen keeps a step once made
    // and shows the same one again after Back.
    int currentValue = 0;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    void tick();
    std::shared_ptr<RepeatingTimer> timer_;
};

// Step 8: a typed message and two bars growing side by side.
class OnbordingEightVC : public OnboardingStepVC {
public:
    OnbordingEightVC();
    ZANVIO_OUTLET(ui::Label, lblMightMissLaugh);
    ZANVIO_OUTLET(ui::Label, lblCreativityImpact);
    ZANVIO_OUTLET(ui::Label, lblFunnyVideoImpact);
    ZANVIO_OUTLET(ui::Label, lblMakeVideoFunnier);
    ZANVIO_OUTLET(ui::Label, upTo70Per);
    ZANVIO_OUTLET(ui::Label, lblMessage);
    ZANVIO_OUTLET(ui::View, viewBars);
    ZANVIO_OUTLET(ui::LayoutConstraint, cnBeforeHeight);
    ZANVIO_OUTLET(ui::LayoutConstraint, cnAfterHeight);
    ZANVIO_OUTLET(ui::LayoutConstraint, cnHeightOfCenterIcon, 200.0);
    ZANVIO_OUTLET(ui::LayoutConstraint, cnTopOfUpto, 30.0);
    std::string fullText;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;

private:
    void finishTyping();
    // The last member, so it is destroyed first: its timer stops while fullText and the labels
    // still exist.
    Typewriter typewriter_;
};

// Step 10: a title typed out, underlined in orange.
class OnbordingTenVC : public OnboardingStepVC {
public:
    OnbordingTenVC();
    ZANVIO_OUTLET(ui::Label, lblTitle);
    std::string fullText;

protected:
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;

private:
    // Stopped by its own destructor, so this class needs none to end the typing.
    Typewriter typewriter_;
};

// Step 11: why a rating helps; the rating prompt follows shortly.
class OnbordingElevenVC : public OnboardingStepVC {
public:
    OnbordingElevenVC();
    ZANVIO_OUTLET(ui::Label, lblLeaveRating);
    ZANVIO_OUTLET(ui::Label, lblLeaveDesc);
    ZANVIO_OUTLET(ui::Label, lblReachMorePeople);
    ZANVIO_OUTLET(ui::Label, lblKeepImproving);
    ZANVIO_OUTLET(ui::Label, lblStayMotivated);
    ZANVIO_OUTLET(ui::LayoutConstraint, cnHeightOfCenterIcon, 240.0);
    ZANVIO_OUTLET(ui::LayoutConstraint, cnTopOfLastBox, 20.0);

protected:
    void viewDidLoad() override;
};

}  // namespace zanvio
