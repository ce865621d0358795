/*
 * Ties each first-run screen's class name to a factory, so that other code can create screens from
 * a string. Registration must come before the first lookup by name.
 */
#include "onboarding/onboarding_screens.h"

#include <memory>

#include "onboarding/first_vc.h"
#include "onboarding/list_steps.h"
#include "onboarding/message_steps.h"
#include "onboarding/onboarding_progress_vc.h"
#include "onboarding/onboarding_vc.h"
#include "onboarding/support_vc.h"
#include "ui/storyboard.h"

namespace zanvio {

namespace {

template <class Screen>
void registerScreen(const char* className, const char* storyboard = "") {
    // The factory captures nothing, as the template argument fixes the type; no screen is built
    // until the factory is called.
    ui::Storyboard::registerScreen(className, [] { return std::make_shared<Screen>(); }, storyboard);
}

}  // namespace

void registerOnboardingScreens() {
    registerScreen<FirstVC>("FirstVC", "Onboarding");
    registerScreen<OnboardingVC>("OnboardingVC", "Onboarding");
    registerScreen<OnboardingProgressVC>("OnboardingProgressVC", "Onboarding");
    // The eleven step names repeat the progress screen's kStepClasses table, which creates steps
    // by these strings.
    registerScreen<OnbordingFirstVC>("OnbordingFirstVC");
    registerScreen<OnbordingSecondVC>("OnbordingSecondVC");
    registerScreen<OnbordingThirdVC>("OnbordingThirdVC");
    registerScreen<OnbordingFourVC>("OnbordingFourVC");
    registerScreen<OnbordingFiveVC>("OnbordingFiveVC");
    registerScreen<OnbordingSixVC>("OnbordingSixVC");
    registerScreen<OnbordingSevenVC>("OnbordingSevenVC");
    registerScreen<OnbordingEightVC>("OnbordingEightVC");
    registerScreen<OnbordingNineVC>("OnbordingNineVC");
    registerScreen<OnbordingTenVC>("OnbordingTenVC");
    registerScreen<OnbordingElevenVC>("OnbordingElevenVC");
    // Pushed by this name when Continue is pressed on step 11.
    registerScreen<SupportVC>("SupportVC");
}

}  // namespace zanvio
