/*
 * Runs the onboarding steps that show messages instead of choices. Steps 4 and 11 just fill in
 * their texts here, while steps 6, 8 and 10 play an effect and call complete() when it ends. Step
 * 6 counts up a percentage on a repeating timer; steps 8 and 10 type out a text loaded in
 * viewDidLoad(), starting once the screen has appeared. Steps 6, 8 and 11 also adjust some
 * constraints for two particular screen heights.
 */
#include "onboarding/message_steps.h"

#include "shell/device.h"
#include "shell/extension_bundle.h"
#include "shell/localization.h"
#include "ui/animation.h"
#include "ui/attributed_string.h"

namespace zanvio {

namespace {

// Steps 6, 8 and 11 share this test for their layout changes.
bool isHeight667Or736() {
    return isHeight667() || isHeight736();
}

}  // namespace

OnbordingFourVC::OnbordingFourVC() : OnboardingStepVC("OnbordingFourVC") {}

void OnbordingFourVC::viewDidLoad() {
    OnboardingStepVC::viewDidLoad();
    lblYourComedyStyle.text.set(localized("KOnboardingFourTitle"));
    lblTheWild.text.set(localized("KTheWildPrankster"));
    lblWildDesc.text.set(localized("KTheWildPranksterDesc"));
}

OnbordingSixVC::OnbordingSixVC() : OnboardingStepVC("OnbordingSixVC") {}

void OnbordingSixVC::viewDidLoad() {
    OnboardingStepVC::viewDidLoad();
    lblToGoViral.text.set(localized("KOnboardingQuestionSix"));
    lblGoViralDesc.text.set(localized("KOnboardingQuestionSixDesc"));
    lblViralOdds.text.set(localized("KViralOdds"));
    if (isHeight667Or736()) {
        cnTopOf87Percent.constant.set(50.0);
    }
}

void OnbordingSixVC::viewWillAppear(bool animated) {
    OnboardingStepVC::viewWillAppear(animated);
    // Shown again, the count starts over; one count at a time.
    if (timer_) {
        timer_->invalidate();
    }
    currentValue = 0;
    lblPer.text.set("0%");
    // The timer holds only a weak pointer, so it does not keep the screen alive, and a tick after
    // the screen has gone does nothing.
    const auto weak = weakSelf<OnbordingSixVC>();
    timer_ = MainQueue::shared().scheduleRepeating(0.03, [weak] {
        if (auto screen = weak.lock()) {
            screen->tick();
        }
    });
}

void OnbordingSixVC::tick() {
    currentValue += 1;
    lblPer.text.set(std::to_string(currentValue) + "%");
    playLightHaptic();
    // First true at 87, so the label stops at 87%, after 87 ticks of 0.03 seconds or about 2.6
    // seconds.
    if (currentValue > 86) {
        timer_->invalidate();
        // Cleared so that the next appearance finds no finished timer to invalidate.
        timer_.reset();
        complete();
    }
}

OnbordingEightVC::OnbordingEightVC()
    : OnboardingStepVC("OnbordingEightVC") {}

void OnbordingEightVC::viewDidLoad() {
    OnboardingStepVC::viewDidLoad();
    lblMightMissLaugh.text.set(localized("KOnboardingTitleEight"));
    lblCreativityImpact.text.set(localized("KCreativityImpact"));
    lblFunnyVideoImpact.text.set(localized("KFunnyVideoImpact"));
    lblMakeVideoFunnier.text.set(localized("KFilterMakeVideoFunnier"));
    upTo70Per.text.set(localized("KUpTo70PerViral"));
    // Kept for the typewriter, which spells out the same text in lblMessage.
    fullText = localized("KUpTo70PerViral");
    if (isHeight667Or736()) {
        cnHeightOfCenterIcon.constant.set(150.0);
        cnTopOfUpto.constant.set(15.0);
    }
}

void OnbordingEightVC::viewWillAppear(bool animated) {
    OnboardingStepVC::viewWillAppear(animated);
    // The bars are flattened before the screen shows, so each appearance grows them from zero.
    for (auto* bar : {&cnBeforeHeight, &cnAfterHeight}) {
        ui::Animatable(*bar).prepare({});
        bar->constant.set(0.0);
    }
}

void OnbordingEightVC::viewDidAppear(bool animated) {
    OnboardingStepVC::viewDidAppear(animated);
    // Drops the bold markup an earlier run may have left before the typing starts again.
    lblMessage.richText.set("");
    typewriter_.start(
        0.04, fullText,
        [this](const std::string& shown) {
            lblMessage.text.set(shown);
            playLightHaptic();
        },
        [this] { finishTyping(); });
    ui::animate(weakSelf<OnbordingEightVC>(), {1.0}, {cnBeforeHeight, cnAfterHeight}, [this] {
        // The height is read when the change is applied. The two bars share it: at 200 they become
        // 60 and 140.
        const double height = viewBars.boundsHeight;
        cnBeforeHeight.constant.set(0.3 * height);
        cnAfterHeight.constant.set(0.7 * height);
    });
}

// Runs when the whole text is out, so the search sees the full message and not a part of it.
void OnbordingEightVC::finishTyping() {
    ui::AttributedString message(lblMessage.text.get());
    ui::TextStyle bold;
    bold.fontName = "GeneralSans-Bold";
    // Takes the label's own size, so the bold part does not differ in height from the rest.
    bold.pointSize = lblMessage.fontSize.get();
    // A translation without "70%" stays plain, but the step completes all the same.
    if (message.styleFirstOccurrence("70%", bold)) {
        lblMessage.richText.set(message.markup());
    }
    complete();
}

OnbordingTenVC::OnbordingTenVC() : OnboardingStepVC("OnbordingTenVC") {}

void OnbordingTenVC::viewDidLoad() {
    OnboardingStepVC::viewDidLoad();
    fullText = localized("KOnboardingTitleTen");
}

void OnbordingTenVC::viewDidAppear(bool animated) {
    OnboardingStepVC::viewDidAppear(animated);
    typewriter_.start(
        0.06, fullText,
        [this](const std::string& shown) {
            // Each call brings a longer piece of the text, so the markup is built anew over the
            // whole of it; the underline grows with the typing.
            ui::TextStyle style;
            style.fontName = "GeneralSans-Semibold";
            style.pointSize = 40.0;
            style.color = Color::black();
            style.underlineColor = Color::named("AppOrange");
            lblTitle.text.set(shown);
            lblTitle.richText.set(ui::AttributedString(shown, style).markup());
            playLightHaptic();
        },
        [this] { complete(); });
}

OnbordingElevenVC::OnbordingElevenVC()
    : OnboardingStepVC("OnbordingElevenVC") {}

void OnbordingElevenVC::viewDidLoad() {
    OnboardingStepVC::viewDidLoad();
    lblLeaveRating.text.set(localized("KLeaveRating"));
    lblLeaveDesc.text.set(localized("KLeaveRatingDesc"));
    lblReachMorePeople.text.set(localized("KReachMorePeople"));
    lblKeepImproving.text.set(localized("KKeepImproving"));
    lblStayMotivated.text.set(localized("KStayMotivated"));
    // On these two heights the centre icon and the gap above the last box get fixed values in
    // place of their declared ones.
    if (isHeight667Or736()) {
        cnHeightOfCenterIcon.constant.set(200.0);
        cnTopOfLastBox.constant.set(10.0);
    }
    // No rating request here: the user has not made anything yet. It comes once a movie is kept.
}

}  // namespace zanvio
