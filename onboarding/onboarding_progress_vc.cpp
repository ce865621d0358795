/*
 * Runs the eleven steps as child screens of one container, with a shared Continue button, Back
 * button and progress bar. Continue shuts itself for the next step, which reopens it through
 * onCompletion; steps 4 and 11 are open at once. Both buttons go through slide(), then change
 * currentIndex, then resize the bar. currentIndex is the state they share: it picks the step that
 * gets the screen's appearance calls and sets the bar's width.
 */
#include "onboarding/onboarding_progress_vc.h"

#include "base/log.h"
#include "shell/extension_bundle.h"
#include "shell/localization.h"
#include "ui/animation.h"
#include "ui/storyboard.h"

namespace zanvio {

namespace {

// Indexed by step minus 1, so vc(4) builds "OnbordingFourVC". These are the same strings
// registerOnboardingScreens() registers; change a name in both places.
const char* const kStepClasses[OnboardingProgressVC::kStepCount] = {
    "OnbordingFirstVC", "OnbordingSecondVC", "OnbordingThirdVC", "OnbordingFourVC",
    "OnbordingFiveVC",  "OnbordingSixVC",    "OnbordingSevenVC", "OnbordingEightVC",
    "OnbordingNineVC",  "OnbordingTenVC",    "OnbordingElevenVC"};

// Steps whose Continue is open from the start.
bool continuesAtOnce(int step) {
    // Asked about the step being moved to. Going back does not ask, as it opens Continue for
    // whatever step it returns to.
    return step == 4 || step == 11;
}

}  // namespace

OnboardingProgressVC::OnboardingProgressVC() : ParentViewController("OnboardingProgressVC") {
    btnBack.setKeyEquivalent(ui::KeyEquivalent::escape);
    btnContinue.setKeyEquivalent(ui::KeyEquivalent::enter);
    registerAction("btnContinueClicked", [this](const auto&) { btnContinueClicked(); });
    registerAction("btnBackClicked", [this](const auto&) { btnBackClicked(); });
}

// step must be 1 to kStepCount, because step - 1 indexes both arrays unchecked. The reference is
// to the slot itself, so it lasts as long as this screen.
const std::shared_ptr<OnboardingStepVC>& OnboardingProgressVC::vc(int step) {
    auto& slot = steps_[static_cast<size_t>(step - 1)];
    if (!slot) {
        slot = ui::instantiateFromNib<OnboardingStepVC>(kStepClasses[step - 1]);
    }
    return slot;
}

void OnboardingProgressVC::viewDidLoad() {
    ParentViewController::viewDidLoad();
    btnContinue.setTitleForAllStates(localized("KContinue"));
    const auto weak = weakSelf<OnboardingProgressVC>();
    // The screen owns the step, so a strong pointer in the callback would form a cycle and keep
    // both alive.
    vc(1)->onCompletion = [weak] {
        if (auto screen = weak.lock()) {
            screen->enableContinue();
        }
    };
    viewContainer.addChild(vc(1));
    disableContinue();
    btnBack.hidden.set(true);
    updateProgressBar(0.0);
    // The bar follows the track's width as the drawing side lays it out.
    barWidthWatch_ = viewProgressBarContainer.boundsWidth.subscribe([this] { updateProgressBar(0.0); });
}

void OnboardingProgressVC::viewWillAppear(bool animated) {
    ParentViewController::viewWillAppear(animated);
    // The steps lay themselves out without the bar.
    if (auto* navigation = navigationController()) {
        navigation->navigationBar.hidden.set(true);
    }
    // Hands the screen's own appearance on to the current step. When steps change while the screen
    // stays up, slide() makes these calls instead.
    vc(currentIndex)->beginAppearance(true, animated);
}

void OnboardingProgressVC::viewDidAppear(bool animated) {
    ParentViewController::viewDidAppear(animated);
    vc(currentIndex)->endAppearance(true, animated);
}

void OnboardingProgressVC::viewWillDisappear(bool animated) {
    ParentViewController::viewWillDisappear(animated);
    vc(currentIndex)->beginAppearance(false, animated);
}

void OnboardingProgressVC::viewDidDisappear(bool animated) {
    ParentViewController::viewDidDisappear(animated);
    vc(currentIndex)->endAppearance(false, animated);
}

void OnboardingProgressVC::enableContinue() {
    // Lets the colour fade along with an animation already running, such as the 0.4 s one that
    // complete() opens around onCompletion.
    ui::joinCurrentAnimation(btnContinue);
    btnContinue.backgroundColor.set(Color::named("AppOrange"));
    btnContinue.userInteractionEnabled.set(true);
}

void OnboardingProgressVC::disableContinue() {
    ui::joinCurrentAnimation(btnContinue);
    btnContinue.backgroundColor.set(colorFromHex("DDDDDD"));
    btnContinue.userInteractionEnabled.set(false);
}

void OnboardingProgressVC::btnContinueClicked() {
    // The button's interaction flag is the one record of whether the step may be left;
    // enableContinue() and disableContinue() set it.
    if (!continueEnabled()) {
        return;
    }
    // Leaves from step 11 without touching currentIndex, so next below is at most 11 and stays
    // inside the arrays.
    if (currentIndex >= kStepCount) {
        logDebug("FINAL SCREEN");
        if (auto* navigation = navigationController()) {
            navigation->pushViewController(ui::instantiateFromNib("SupportVC"), true);
        }
        return;
    }
    btnBack.hidden.set(false);
    playLightHaptic();
    const int next = currentIndex + 1;
    const auto& step = vc(next);
    if (continuesAtOnce(next)) {
        enableContinue();
        step->onCompletion = [] {};
    } else {
        // Applies to a step seen before as well: after Back from 6 to 5, going on to 6 shuts
        // Continue until step 6 reports again.
        disableContinue();
        const auto weak = weakSelf<OnboardingProgressVC>();
        // Set before slide() starts the step's appearance, so a step that finishes early still
        // finds its callback.
        step->onCompletion = [weak] {
            if (auto screen = weak.lock()) {
                screen->enableContinue();
            }
        };
    }
    // slide() needs the old index and the bar's width is worked out from the new one, so
    // currentIndex changes between the two calls.
    slide(currentIndex, next);
    currentIndex = next;
    updateProgressBar(0.3);
}

void OnboardingProgressVC::btnBackClicked() {
    if (currentIndex <= 1) {
        if (auto* navigation = navigationController()) {
            navigation->popViewController(true);
        }
        return;
    }
    // An earlier step was already finished, or Continue could not have left it.
    enableContinue();
    playLightHaptic();
    if (currentIndex == 2) {
        btnBack.hidden.set(true);
    }
    const int previous = currentIndex - 1;
    slide(currentIndex, previous);
    currentIndex = previous;
    updateProgressBar(0.3);
}

void OnboardingProgressVC::slide(int from, int to) {
    // Copied by value, so the completion keeps both steps alive until the slide is over.
    const auto outgoing = vc(from);
    const auto incoming = vc(to);
    const double width = viewContainer.boundsWidth;
    const double direction = to > from ? 1.0 : -1.0;
    ui::Animatable(incoming->view).prepare({});
    // Forward steps enter from the right, earlier ones from the left. With a width of 400, going
    // from 3 to 2 starts step 2 at -400 and sends step 3 off to 400.
    incoming->view.translationX.set(direction * width);
    viewContainer.addChild(incoming);
    // Each begin call here is matched by an end call in the completion.
    outgoing->beginAppearance(false, true);
    incoming->beginAppearance(true, true);
    ui::animate(
        weakSelf<OnboardingProgressVC>(), {0.3}, {outgoing->view, incoming->view},
        [&] {
            outgoing->view.translationX.set(-direction * width);
            incoming->view.translationX.set(0.0);
        },
        [this, outgoing, incoming] {
            // A quick Back may have brought the outgoing step straight back.
            if (steps_[static_cast<size_t>(currentIndex - 1)] != outgoing) {
                // If Back is pressed during a slide from 3 to 4, currentIndex is 3 again when this
                // runs, so step 3 stays in the container.
                viewContainer.removeChild(*outgoing);
            }
            outgoing->endAppearance(false, true);
            incoming->endAppearance(true, true);
        });
}

void OnboardingProgressVC::updateProgressBar(double seconds) {
    ui::animate(weakSelf<OnboardingProgressVC>(), {seconds}, {widthOfProgressbar}, [this] {
        // The share of the track equals the share of steps reached: a track 330 wide gives 330 * 4
        // / 11 = 120 at step 4 and the full 330 at step 11.
        widthOfProgressbar.constant.set(viewProgressBarContainer.boundsWidth * currentIndex / kStepCount);
    });
}

}  // namespace zanvio
