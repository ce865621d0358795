/*
 * Ties three screen names to factories in the storyboard "Main"; each factory makes a new screen
 * whenever it runs, so registering creates no screen and needs no camera or pipeline.
 */
#include "capture/screens/capture_screens.h"

#include <memory>

#include "capture/screens/capture_vc.h"
#include "capture/screens/choose_effect_vc.h"
#include "capture/screens/choose_filter_vc.h"
#include "ui/storyboard.h"

namespace zanvio {

void registerCaptureScreens() {
    ui::Storyboard::registerScreen("ChooseEffectVC", [] { return std::make_shared<ChooseEffectVC>(); }, "Main");
    ui::Storyboard::registerScreen("ChooseFilterVC", [] { return std::make_shared<ChooseFilterVC>(); }, "Main");
    ui::Storyboard::registerScreen("CaptureVC", [] { return std::make_shared<CaptureVC>(); }, "Main");
}

}  // namespace zanvio
