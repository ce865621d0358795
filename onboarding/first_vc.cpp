/*
 * Fills the welcome screen with localized texts and, when its button is clicked, pushes the first
 * onboarding screen from the storyboard.
 */
#include "onboarding/first_vc.h"

#include "shell/device.h"
#include "shell/extension_bundle.h"
#include "shell/localization.h"
#include "ui/storyboard.h"

namespace zanvio {

FirstVC::FirstVC() : ParentViewController("FirstVC") {
    btnLetsStart.setKeyEquivalent(ui::KeyEquivalent::enter);
    registerAction("btnLetsStartClicked", [this](const auto&) { btnLetsStartClicked(); });
}

void FirstVC::viewDidLoad() {
    ParentViewController::viewDidLoad();
    lblMakeYourVideoFunny.text.set(localized("KMakeYourVideosFunny"));
    lblFirstDesc.text.set(localized("KDescription"));
    btnLetsStart.setTitleForAllStates(localized("KLetsStart"));
    // Without a notch the constraint shrinks from its declared 40 to 15.
    if (!hasNotch()) {
        cnBottomOfDesc.constant.set(15.0);
    }
}

void FirstVC::btnLetsStartClicked() {
    playLightHaptic();
    // With no navigation controller the click gives only the haptic.
    if (auto* navigation = navigationController()) {
        navigation->pushViewController(ui::Storyboard("Onboarding").instantiateViewController("OnboardingVC"), true);
    }
}

}  // namespace zanvio
