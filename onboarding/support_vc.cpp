/*
 * Closes the first run: fills in the thank-you texts, asks for tracking permission when Continue
 * is tapped, then marks setup as done and goes to the root screen. The answer is only logged, so a
 * refusal leads on just as consent does.
 */
#include "onboarding/support_vc.h"

#include "base/log.h"
#include "base/main_queue.h"
#include "services/permissions.h"
#include "shell/app_delegate.h"
#include "shell/device.h"
#include "shell/extension_bundle.h"
#include "shell/localization.h"
#include "shell/user_defaults.h"
#include "ui/attributed_string.h"

namespace zanvio {

namespace {

// The star of the icon font that the title carries.
constexpr const char* kStarGlyph = "\U001001AC";

const char* consentLine(PermissionStatus status) {
    switch (status) {
        case PermissionStatus::notDetermined: return "Unknown consent";
        case PermissionStatus::restricted: return "Device has an MDM solution applied";
        case PermissionStatus::denied: return "Denied consent";
        case PermissionStatus::authorized:
        // Limited access is logged as consent too.
        case PermissionStatus::limited: return "Granted consent";
    }
    // Reached only by a value outside the listed ones. With no default case, compilers can warn
    // when a new status is left out.
    return "Unknown";
}

}  // namespace

SupportVC::SupportVC()
    : ParentViewController("SupportVC") {
    btnContinue.setKeyEquivalent(ui::KeyEquivalent::enter);
}

void SupportVC::viewDidLoad() {
    ParentViewController::viewDidLoad();
    lblDesc.text.set(localized("KOnTheNextPopup"));
    lblThanksForSupport.text.set(localized("KThanksForSupport"));
    btnContinue.setTitleForAllStates(localized("KContinue"));
    const std::string supportText = localized("KSupportOurTeam");
    ui::AttributedString styled(supportText);
    ui::TextStyle star;
    star.color = colorFromHex("FFD60A");
    // Colours only the first star; the rest of the title keeps its style.
    styled.styleFirstOccurrence(kStarGlyph, star);
    // Plain and styled text come from the same string, so their wording cannot drift apart.
    lblSupportOurTeam.text.set(supportText);
    lblSupportOurTeam.richText.set(styled.markup());
    // On these two screen heights the icon constant drops from 240 to 200 and the top one from 80
    // to 50, while the bottom one grows from 20 to 40.
    if (isHeight667() || isHeight736()) {
        cnHeightOfMiddleIcon.constant.set(200.0);
        cnTopOfSupport.constant.set(50.0);
        cnBottomOfContinue.constant.set(40.0);
    }
    // The button is a member of this screen, so a strong pointer in its action would keep the
    // screen alive for good.
    const auto weak = weakSelf<SupportVC>();
    btnContinue.setTapAction([weak](ui::Button&) {
        if (auto screen = weak.lock()) {
            screen->continueToHome();
        }
    });
}

void SupportVC::viewWillAppear(bool animated) {
    ParentViewController::viewWillAppear(animated);
    if (auto* navigation = navigationController()) {
        navigation->navigationBar.hidden.set(true);
    }
}

void SupportVC::continueToHome() {
    playLightHaptic();
    // The callback captures nothing, so it does not depend on this screen still existing when the
    // answer comes.
    Permissions::shared().request(Permission::tracking, [](PermissionStatus status) {
        logLine(consentLine(status));
        MainQueue::shared().async([] {
            // Set before routing, so code run by routeToRootScreen() already sees setup as done.
            UserDefaults::standard().set(kIsAllSetup, true);
            if (auto delegate = appDelegate()) {
                delegate->routeToRootScreen();
            }
        });
    });
}

}  // namespace zanvio
