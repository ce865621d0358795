/*
 * Opens screens on behalf of other screens, either by pushing them onto the caller's navigation
 * stack or by presenting them as a page sheet over the caller. Each call that opens a screen makes
 * a new one.
 */
#include "app/routes/screen_routes.h"

#include <memory>

#include "capture/screens/choose_effect_vc.h"
#include "shell/parent_view_controller.h"
#include "support/check_out_app_vc.h"
#include "support/profile_vc.h"
#include "ui/navigation_controller.h"

namespace zanvio::app {

void ScreenRoutes::openMakingFlow(ui::ViewController& from) {
    if (auto* stack = from.navigationController()) {
        stack->pushViewController(std::make_shared<ChooseEffectVC>(), true);
    }
}

// Goes back to the first ChooseEffectVC in the stack's list and makes no new one; without a stack
// or such a screen nothing happens. It returns right after the pop, so the loop never goes on over
// a changed stack.
void ScreenRoutes::restartMakingFlow(ui::ViewController& from) {
    auto* stack = from.navigationController();
    if (!stack) {
        return;
    }
    for (const auto& screen : stack->viewControllers()) {
        if (std::dynamic_pointer_cast<ChooseEffectVC>(screen)) {
            stack->popToViewController(*screen, true);
            return;
        }
    }
}

void ScreenRoutes::openSettings(ui::ViewController& from, Placement placement) {
    auto settings = std::make_shared<ProfileVC>();
    auto* stack = from.navigationController();
    // Asking for onStack from a screen that has no stack falls through to the sheet.
    if (placement == Placement::onStack && stack) {
        stack->pushViewController(std::move(settings), true);
        return;
    }
    auto sheet = std::make_shared<ui::NavigationController>(std::move(settings));
    sheet->modalPresentationStyle = ui::ModalPresentationStyle::pageSheet;
    from.present(std::move(sheet), true);
}

void ScreenRoutes::openPromotion(ui::ViewController& from) {
    auto promotion = std::make_shared<CheckOutAppVC>();
    promotion->modalPresentationStyle = ui::ModalPresentationStyle::pageSheet;
    from.present(std::move(promotion), true);
}

}  // namespace zanvio::app
