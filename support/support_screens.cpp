/*
 * Ties screen names to factories, so that other code can open a screen by its name without
 * including its class.
 */
#include "support/support_screens.h"

#include <memory>

#include "support/check_out_app_vc.h"
#include "support/cms_vc.h"
#include "support/general_vc.h"
#include "support/hold_up_vc.h"
#include "support/how_to_play_vc.h"
#include "support/language_vc.h"
#include "support/profile_vc.h"
#include "ui/storyboard.h"

namespace zanvio {

// Has to run before one of these names is instantiated. The names must match the strings callers
// pass, such as "GeneralVC" in ProfileVC. Each factory call makes a new, shared-owned screen.
void registerSupportScreens() {
    ui::Storyboard::registerScreen("ProfileVC", [] { return std::make_shared<ProfileVC>(); });
    ui::Storyboard::registerScreen("GeneralVC", [] { return std::make_shared<GeneralVC>(); });
    ui::Storyboard::registerScreen("HowToPlayVC", [] { return std::make_shared<HowToPlayVC>(); });
    ui::Storyboard::registerScreen("CMSVC", [] { return std::make_shared<CMSVC>(); });
    ui::Storyboard::registerScreen("LanguageVC", [] { return std::make_shared<LanguageVC>(); });
    ui::Storyboard::registerScreen("HoldUpVC", [] { return std::make_shared<HoldUpVC>(); });
    ui::Storyboard::registerScreen("CheckOutAppVC", [] { return std::make_shared<CheckOutAppVC>(); }, "Main");
}

}  // namespace zanvio
