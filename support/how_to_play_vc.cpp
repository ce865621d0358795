#include "support/how_to_play_vc.h"

#include <string>

#include "shell/device.h"
#include "shell/localization.h"

namespace zanvio {

namespace {

// Under a large title and under a plain one.
constexpr double kStepsUnderLargeTitle = 124.0;
constexpr double kStepsUnderTitle = 72.0;

// The five steps fit on the smallest phones only under a plain title.
bool largeTitle() {
    return !isHeight568();
}

}  // namespace

HowToPlayVC::HowToPlayVC()
    : ParentViewController("HowToPlayVC"), cnBottomOfGotIt(34.0), cnTopOfGotIt(40.0), cnTopOfSteps(kStepsUnderLargeTitle) {
    registerOutlet("btnGotIt", btnGotIt);
    btnGotIt.setKeyEquivalent(ui::KeyEquivalent::enter);
    btnGotIt.setKeyEquivalent(ui::KeyEquivalent::escape);
    registerOutlet("lblStepOneTitle", lblStepOneTitle);
    registerOutlet("lblStepOneDesc", lblStepOneDesc);
    registerOutlet("lblStepTwoTitle", lblStepTwoTitle);
    registerOutlet("lblStepTwoDesc", lblStepTwoDesc);
    registerOutlet("lblStepThreeTitle", lblStepThreeTitle);
    registerOutlet("lblStepThreeDesc", lblStepThreeDesc);
    registerOutlet("lblStepFourTitle", lblStepFourTitle);
    registerOutlet("lblStepFourDesc", lblStepFourDesc);
    registerOutlet("lblStepFiveTitle", lblStepFiveTitle);
    registerOutlet("lblStepFiveDesc", lblStepFiveDesc);
    registerOutlet("cnBottomOfGotIt", cnBottomOfGotIt);
    registerOutlet("cnTopOfGotIt", cnTopOfGotIt);
    registerOutlet("cnTopOfSteps", cnTopOfSteps);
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
    const auto weak = weakSelf<HowToPlayVC>();
    btnGotIt.setTapAction([weak](ui::Button&) {
        if (auto screen = weak.lock()) {
            screen->dismiss(true);
        }
    });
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
