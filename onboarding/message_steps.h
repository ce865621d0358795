#pragma once

#include <memory>
#include <string>

#include "onboarding/onboarding_step.h"

namespace zanvio {

// Step 4: the comedy style the answers point to.
class OnbordingFourVC : public OnboardingStepVC {
public:
    OnbordingFourVC();
    ui::Label lblYourComedyStyle;
    ui::Label lblTheWild;
    ui::Label lblWildDesc;

protected:
    void viewDidLoad() override;
};

// Step 6: the odds of going viral count up to 87 %.
class OnbordingSixVC : public OnboardingStepVC {
public:
    OnbordingSixVC();
    ui::Label lblToGoViral;
    ui::Label lblGoViralDesc;
    ui::Label lblViralOdds;
    ui::Label lblPer;
    ui::LayoutConstraint cnTopOf87Percent;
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
    ui::Label lblMightMissLaugh;
    ui::Label lblCreativityImpact;
    ui::Label lblFunnyVideoImpact;
    ui::Label lblMakeVideoFunnier;
    ui::Label upTo70Per;
    ui::Label lblMessage;
    ui::View viewBars;
    ui::LayoutConstraint cnBeforeHeight;
    ui::LayoutConstraint cnAfterHeight;
    ui::LayoutConstraint cnHeightOfCenterIcon;
    ui::LayoutConstraint cnTopOfUpto;
    std::string fullText;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;

private:
    void finishTyping();
    Typewriter typewriter_;
};

// Step 10: a title typed out, underlined in orange.
class OnbordingTenVC : public OnboardingStepVC {
public:
    OnbordingTenVC();
    ui::Label lblTitle;
    std::string fullText;

protected:
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;

private:
    Typewriter typewriter_;
};

// Step 11: why a rating helps; the rating prompt follows shortly.
class OnbordingElevenVC : public OnboardingStepVC {
public:
    OnbordingElevenVC();
    ui::Label lblLeaveRating;
    ui::Label lblLeaveDesc;
    ui::Label lblReachMorePeople;
    ui::Label lblKeepImproving;
    ui::Label lblStayMotivated;
    ui::LayoutConstraint cnHeightOfCenterIcon;
    ui::LayoutConstraint cnTopOfLastBox;

protected:
    void viewDidLoad() override;
};

}  // namespace zanvio
