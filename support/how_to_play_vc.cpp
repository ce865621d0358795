/*
 * Fills a five-step guide with localized texts and fits its spacing and bar to the height of the
 * device. Loading sets texts and constraints, and each appearance sets up the title bar. Both ask
 * largeTitle(), so the gap above the steps agrees with the kind of title shown.
 */
#include "support/how_to_play_vc.h"

#include <string>

#include "shell/device.h"
#include "shell/localization.h"

namespace zanvio {

namespace {

// The five steps fit on the smallest phones only under a plain title.
bool largeTitle() {
    return !isHeight568();
}

}  // namespace

HowToPlayVC::HowToPlayVC()
    : ParentViewController("HowToPlayVC") {
    btnGotIt.setKeyEquivalent(ui::KeyEquivalent::enter);
    btnGotIt.setKeyEquivalent(ui::KeyEquivalent::escape);
}

void HowToPlayVC::viewDidLoad() {
    ParentViewController::viewDidLoad();
    const std::pair<ui::Label*, const char*> texts[] = {
        {&lblStepOneTitle, "KStepOneTitle"},     {&lblStepOneDesc, "KStepOneDesc"},
        {&lblStepTwoTitle, "KStepTwoTitle"},     {&lblStepTwoDesc, "KStepTwoDesc"},
        {&lblStepThreeTitle, "KStepThreeTitle"}, {&lblStepThreeDesc, "KStepThreeDesc"},
        {&lblStepFourTitle, "KStepFourTitle"},   {&lblStepFourDesc, "KStepFourDesc"},
        {&lblStepFiveTitle, "KStepFiveTitle"},   {&lblStepFiveDesc, "KStepFiveDesc"}};
    for (const auto& [label, key] : texts) {
        label->text.set(localized(key));
    }
    btnGotIt.setTitleForAllStates(localized("KGotIt"));
    // The button is a member of the screen, so a strong capture in its action would make the
    // screen keep itself alive. The locked pointer holds the screen until dismiss returns.
    const auto weak = weakSelf<HowToPlayVC>();
    btnGotIt.setTapAction([weak](ui::Button&) {
        if (auto screen = weak.lock()) {
            screen->dismiss(true);
        }
    });
    // On these two heights the outlets' defaults give way: the bottom constraint goes from 34 to
    // 50 and the top one from 40 to 25.
    if (isHeight667() || isHeight736()) {
        cnBottomOfGotIt.constant.set(50.0);
        cnTopOfGotIt.constant.set(25.0);
    }
    cnTopOfSteps.constant.set(largeTitle() ? kStepsUnderLargeTitle : kStepsUnderTitle);
}

void HowToPlayVC::viewWillAppear(bool animated) {
    ParentViewController::viewWillAppear(animated);
    configureNavigationBar(localized("KHowToUse"), largeTitle());
    if (isHeight667() || isHeight736()) {
        addLeftBarButton(localized("KClose"));
    }
}

void HowToPlayVC::leftBarButtonClickedWithSender(ui::BarButtonItem& /*sender*/) {
    dismiss(true);
}

}  // namespace zanvio
