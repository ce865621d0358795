/*
 * Walks the first-launch introduction by calling the screens' own handlers: the welcome screen,
 * five feature pages, eleven steps on one progress screen, and the closing screen that stores the
 * set-up flag and goes home. The fixture launches through the app delegate and finds the shown
 * screen by its type on top of the root stack. Time is simulated: tests advance the environment's
 * queue and look at texts, fades and widths at chosen moments. Continue ignores clicks until the
 * shown step is answered, so a test of a late step first answers the ones before it.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "base/log.h"
#include "library/screens/home_vc.h"
#include "library/screens/library_screens.h"
#include "onboarding/first_vc.h"
#include "onboarding/list_steps.h"
#include "onboarding/message_steps.h"
#include "onboarding/onboarding_progress_vc.h"
#include "onboarding/onboarding_screens.h"
#include "onboarding/onboarding_vc.h"
#include "onboarding/support_vc.h"
#include "services/permission_store.h"
#include "services/permissions.h"
#include "shell/app_delegate.h"
#include "shell/extension_bundle.h"
#include "shell/localization.h"
#include "shell/user_defaults.h"
#include "tests/support/screen_environment.h"
#include "ui/application.h"

namespace zanvio {
namespace {

class OnboardingFlow : public ::testing::Test {
protected:
    OnboardingFlow() {
        registerLibraryScreens();
        registerOnboardingScreens();
        delegate_ = std::make_shared<AppDelegate>();
        ui::Application::shared().delegate = delegate_;
    }
    // The prompt lives in a shared object that outlasts the test; an empty one keeps an answer
    // given here from reaching the next test.
    ~OnboardingFlow() override { Permissions::shared().setPrompt(Permission::tracking, {}); }

    // Looked up on each call, so it follows a root that routing has replaced. A root of another
    // kind throws std::bad_cast instead of giving null.
    ui::NavigationController& rootStack() {
        return dynamic_cast<ui::NavigationController&>(*ui::Application::shared().keyWindow().rootViewController());
    }
    // Null when another kind of screen is on top, so the tests use it both to fetch a screen and
    // to ask which one is shown.
    template <class Screen>
    std::shared_ptr<Screen> top() {
        return std::dynamic_pointer_cast<Screen>(rootStack().topViewController());
    }

    // Launches and walks from the welcome screen to the progress screen.
    std::shared_ptr<OnboardingProgressVC> openProgress() {
        delegate_->routeToRootScreen();
        top<FirstVC>()->btnLetsStartClicked();
        auto pages = top<OnboardingVC>();
        // Four clicks lead from page 0 to page 4; the fifth, on the last page, opens the progress
        // screen.
        for (int page = 0; page < 5; ++page) {
            pages->btnNextClicked();
        }
        auto progress = top<OnboardingProgressVC>();
        // With eleven steps a width of 330 makes 30 a step, so the bar is 30 wide on step 1, 60 on
        // step 2 and 330 on step 11.
        progress->viewProgressBarContainer.boundsWidth.set(330.0);
        screens_.drain();
        return progress;
    }

    // Does what the shown step asks for before Continue opens.
    void answerStep(OnboardingProgressVC& progress) {
        auto& step = *progress.vc(progress.currentIndex);
        // Steps of other kinds need no choice, just the time that passes below.
        if (auto* list = dynamic_cast<SingleChoiceStepVC*>(&step)) {
            list->tblList.selectRow(0);
        } else if (auto* sharing = dynamic_cast<OnbordingNineVC*>(&step)) {
            sharing->tblList.selectRow(2);
        }
        // Long enough for the row fades of step 7, which end within 1.9 s. If a step is still
        // closed afterwards, the loops that call this see an unchanged currentIndex and answer it
        // again.
        screens_.queue->advance(5.0);
    }

    // Declared before the delegate, so it is set up before the constructor body runs and is
    // destroyed after this fixture lets go of the delegate.
    testing::ScreenEnvironment screens_;
    std::shared_ptr<AppDelegate> delegate_;
};

TEST_F(OnboardingFlow, FeaturePagesStepWithNextAndTheFifthOpensTheProgressScreen) {
    delegate_->routeToRootScreen();
    ASSERT_NE(top<FirstVC>(), nullptr) << "a first launch starts at the welcome screen";
    EXPECT_EQ(top<FirstVC>()->btnLetsStart.title.get(), localized("KLetsStart"));
    EXPECT_EQ(top<FirstVC>()->cnBottomOfDesc.constant.get(), 15.0) << "the test phone has no notch";
    top<FirstVC>()->btnLetsStartClicked();
    auto pages = top<OnboardingVC>();
    ASSERT_NE(pages, nullptr);
    EXPECT_EQ(pages->collOnboarding.numberOfItems.get(), 5);
    EXPECT_EQ(pages->pageControl.indicators.size(), 5u);
    for (int page = 1; page <= 4; ++page) {
        pages->btnNextClicked();
        EXPECT_EQ(pages->currentIndex, page);
        EXPECT_EQ(pages->pageControl.currentPage.get(), page);
        // Pages count from 0 and their pictures from 1: page 1 shows ic_onboarding_2.
        EXPECT_EQ(pages->imgBackground.image.get().name, "ic_onboarding_" + std::to_string(page + 1));
        EXPECT_EQ(pages->pageControl.indicators[static_cast<size_t>(page)]->backgroundColor.get(),
                  pages->pageControl.selectedColor);
        EXPECT_EQ(pages->pageControl.indicators[0]->backgroundColor.get(), pages->pageControl.unselectedColor);
    }
    // Stands for a swipe that comes to rest on a page. Next must count from there: after swiping
    // to 1 and back to 4, a single click leaves the pages.
    pages->scrollViewDidEndDecelerating(1);
    EXPECT_EQ(pages->pageControl.currentPage.get(), 1);
    pages->scrollViewDidEndDecelerating(4);
    pages->btnNextClicked();
    EXPECT_NE(top<OnboardingProgressVC>(), nullptr);
}

TEST_F(OnboardingFlow, PageControlCentresItsRow) {
    CustomPageControlView control;
    control.numberOfPages.set(5);
    control.boundsWidth.set(200.0);
    // 5 bars of 14 and 4 gaps of 6: 94 wide.
    EXPECT_DOUBLE_EQ(control.indicators[0]->translationX.get(), 53.0);
    // Half of the free width, (200 - 94) / 2 = 53, lies left of the first bar. Each further bar
    // starts 14 + 6 = 20 later, so the fifth is at 133.
    EXPECT_DOUBLE_EQ(control.indicators[4]->translationX.get(), 53.0 + 4 * 20.0);
    EXPECT_EQ(control.indicators[2]->cornerRadius.get(), 4.0);
}

TEST_F(OnboardingFlow, ChoiceStepsOpenContinueAndBackKeepsTheChoice) {
    auto progress = openProgress();
    EXPECT_FALSE(progress->continueEnabled());
    EXPECT_EQ(progress->btnContinue.backgroundColor.get(), colorFromHex("DDDDDD"));
    EXPECT_TRUE(progress->btnBack.hidden.get());
    EXPECT_DOUBLE_EQ(progress->widthOfProgressbar.constant.get(), 30.0);
    progress->btnContinueClicked();
    EXPECT_EQ(progress->currentIndex, 1) << "Continue ignores touches until an option is chosen";

    // Steps are numbered from 1, like currentIndex.
    auto& first = dynamic_cast<OnbordingFirstVC&>(*progress->vc(1));
    first.tblList.selectRow(1);
    EXPECT_TRUE(progress->continueEnabled());
    EXPECT_EQ(progress->btnContinue.backgroundColor.get(), Color::named("AppOrange"));
    EXPECT_EQ(progress->btnContinue.transitionDuration.get(), 0.4) << "the colour changes animated";
    progress->btnContinueClicked();
    // The change of step takes time; the step left behind is looked for in the container after it.
    screens_.queue->advance(0.3);
    EXPECT_EQ(progress->currentIndex, 2);
    EXPECT_FALSE(progress->btnBack.hidden.get());
    EXPECT_FALSE(progress->continueEnabled());
    EXPECT_DOUBLE_EQ(progress->widthOfProgressbar.constant.get(), 60.0);
    EXPECT_FALSE(progress->viewContainer.contains(first));

    auto& second = dynamic_cast<OnbordingSecondVC&>(*progress->vc(2));
    EXPECT_EQ(second.tblList.sectionHeaderHeight.get(), 140.0);
    EXPECT_EQ(second.tblList.headerView()->className(), "RoleTblHeader");
    // The two escapes are a variation selector and a zero-width joiner, which could not be seen if
    // typed directly.
    EXPECT_EQ(second.arrItems[2].text, "🕵\uFE0F\u200D" + localized("KSecOpThree"));
    // Two choices in a row: the second replaces the first, so row 0 must be back to its grey
    // border and black text.
    second.tblList.selectRow(0);
    second.tblList.selectRow(3);
    EXPECT_TRUE(progress->continueEnabled());
    const auto row = [&second](int index) { return std::dynamic_pointer_cast<WhyYouLearningTblCell>(second.tblList.cellForRow(index)); };
    EXPECT_EQ(row(3)->viewMain.borderColor.get(), Color::named("AppOrange"));
    EXPECT_EQ(row(3)->lblText.textColor.get(), Color::named("AppOrange"));
    EXPECT_EQ(row(0)->viewMain.borderColor.get(), colorFromHex("DDDDDD"));
    EXPECT_EQ(row(0)->lblText.textColor.get(), Color::black());

    progress->btnContinueClicked();
    screens_.queue->advance(0.3);
    progress->btnBackClicked();
    screens_.queue->advance(0.3);
    // The reference taken before leaving step 2 is still used here. The progress screen has to
    // keep its step objects while they are out of the container; a step made anew would have lost
    // the choice.
    EXPECT_EQ(progress->currentIndex, 2);
    EXPECT_EQ(second.selectedIndex, 3);
    EXPECT_EQ(row(3)->viewMain.borderColor.get(), Color::named("AppOrange"));
    EXPECT_TRUE(progress->continueEnabled());
    EXPECT_TRUE(progress->viewContainer.contains(second));

    progress->btnBackClicked();
    screens_.queue->advance(0.3);
    EXPECT_TRUE(progress->btnBack.hidden.get());
    // The handler is called directly, since the button is hidden on the first step.
    progress->btnBackClicked();
    EXPECT_NE(top<OnboardingVC>(), nullptr) << "Back on the first step leaves the progress screen";
}

TEST_F(OnboardingFlow, CountingStepStopsAtEightySevenPercent) {
    auto progress = openProgress();
    while (progress->currentIndex < 6) {
        answerStep(*progress);
        progress->btnContinueClicked();
    }
    auto& six = dynamic_cast<OnbordingSixVC&>(*progress->vc(6));
    EXPECT_FALSE(progress->continueEnabled());
    // Declared before the watch whose callback writes to it, so it is destroyed after it.
    std::vector<std::string> shown;
    // Keeps each text the label is given, so an 88% that was corrected afterwards would still be
    // found.
    auto watch = six.lblPer.text.watch([&shown](const std::string& text) { shown.push_back(text); });
    screens_.queue->advance(10.0);
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back(), "87%");
    EXPECT_EQ(std::count(shown.begin(), shown.end(), "88%"), 0);
    EXPECT_EQ(six.currentValue, 87);
    EXPECT_TRUE(progress->continueEnabled());
    EXPECT_EQ(six.cnTopOf87Percent.constant.get(), 50.0) << "667-point phone";
}

TEST_F(OnboardingFlow, ReasonsFadeInOneByOneAndTheLastOpensContinue) {
    auto progress = openProgress();
    while (progress->currentIndex < 7) {
        answerStep(*progress);
        progress->btnContinueClicked();
    }
    auto& seven = dynamic_cast<OnbordingSevenVC&>(*progress->vc(7));
    const auto cells = seven.tblList.visibleCells();
    ASSERT_EQ(cells.size(), 8u);
    EXPECT_EQ(cells[0]->contentView.alpha.get(), 1.0) << "the first row is due at once";
    EXPECT_EQ(cells[7]->contentView.alpha.get(), 0.0);
    // Rows start 0.2 s apart, so row 6 is due at 1.2 s and row 7 at 1.4 s. At 1.39 s just the last
    // one is still hidden.
    screens_.queue->advance(0.2 * 7 - 0.01);
    EXPECT_EQ(cells[6]->contentView.alpha.get(), 1.0);
    EXPECT_EQ(cells[7]->contentView.alpha.get(), 0.0);
    EXPECT_EQ(cells[6]->contentView.transitionCurve.get(), "easeIn");
    // Now at 1.59 s. The alpha already reads 1.0 although the fade is running, because the
    // property holds the value the transition leads to; Continue waits for the end of the fade.
    screens_.queue->advance(0.2);
    EXPECT_EQ(cells[7]->contentView.alpha.get(), 1.0);
    EXPECT_FALSE(progress->continueEnabled()) << "the last row's fade has not finished";
    screens_.queue->advance(0.3);
    EXPECT_TRUE(progress->continueEnabled());
}

TEST_F(OnboardingFlow, TypedStepsOpenContinueWhenTheWholeTextIsShown) {
    auto progress = openProgress();
    while (progress->currentIndex < 8) {
        answerStep(*progress);
        progress->btnContinueClicked();
    }
    auto& eight = dynamic_cast<OnbordingEightVC&>(*progress->vc(8));
    // Set before the step appears, as the bar's height is worked out from it: 140 is 70% of 200.
    eight.viewBars.boundsHeight.set(200.0);
    screens_.queue->advance(0.3);
    EXPECT_DOUBLE_EQ(eight.cnAfterHeight.constant.get(), 140.0) << "the bars grow as the step appears";
    EXPECT_EQ(eight.cnAfterHeight.transitionDuration.get(), 1.0);
    // Eight characters take 0.32 s; the extra millisecond keeps rounding from leaving the eighth
    // one out. Typing starts after the 0.3 s of the step change above.
    screens_.queue->advance(0.04 * 8 + 0.001);
    EXPECT_EQ(utf8Length(eight.lblMessage.text.get()), 8u) << "one character every 0.04 s";
    EXPECT_FALSE(progress->continueEnabled());
    screens_.queue->advance(10.0);
    EXPECT_EQ(eight.lblMessage.text.get(), localized("KUpTo70PerViral"));
    EXPECT_NE(eight.lblMessage.richText.get().find("font-weight:700;font-size:17px;\">70%</span>"), std::string::npos);
    EXPECT_TRUE(progress->continueEnabled());

    progress->btnContinueClicked();
    // Step 9 opens by a choice and not by time, so it has to be answered on the way to step 10.
    answerStep(*progress);
    progress->btnContinueClicked();
    auto& ten = dynamic_cast<OnbordingTenVC&>(*progress->vc(10));
    screens_.queue->advance(0.3);
    screens_.queue->advance(0.06 * 3 + 0.001);
    EXPECT_EQ(utf8Length(ten.lblTitle.text.get()), 3u);
    // The styling is there while the text is still being typed, not put on at the end.
    EXPECT_NE(ten.lblTitle.richText.get().find("text-decoration:underline"), std::string::npos);
    screens_.queue->advance(10.0);
    EXPECT_EQ(ten.lblTitle.text.get(), localized("KOnboardingTitleTen"));
    EXPECT_TRUE(progress->continueEnabled());
}

TEST_F(OnboardingFlow, SharingStepOpensContinueAfterOneToggleEvenWhenUndone) {
    auto progress = openProgress();
    while (progress->currentIndex < 9) {
        answerStep(*progress);
        progress->btnContinueClicked();
    }
    auto& nine = dynamic_cast<OnbordingNineVC&>(*progress->vc(9));
    EXPECT_FALSE(progress->continueEnabled());
    nine.tblList.selectRow(4);
    auto cell = std::dynamic_pointer_cast<ShareVideoTblCell>(nine.tblList.cellForRow(4));
    EXPECT_EQ(cell->imgSelected.image.get().name, "circle_selected");
    EXPECT_EQ(cell->imgIcon.image.get().name, "ic_share_5_selected");
    // Rows count from 0 and icons from 1, so row 4 carries icon 5.
    nine.tblList.selectRow(4);
    EXPECT_FALSE(nine.arrItems[4].selected);
    EXPECT_EQ(cell->imgIcon.image.get().name, "ic_share_5");
    EXPECT_TRUE(progress->continueEnabled());
}

struct ClosingCase {
    const char* name;
    bool allow;
    const char* logged;
};

// Adds the parameter through WithParamInterface, because OnboardingFlow is already a Test and
// TestWithParam would bring in a second one.
class OnboardingEnding : public OnboardingFlow, public ::testing::WithParamInterface<ClosingCase> {};

TEST_P(OnboardingEnding, ClosingScreenStoresSetUpAndRoutesHomeWhateverTheAnswer) {
    auto progress = openProgress();
    int reviews = 0;
    // Counts the requests for a rating instead of showing one.
    ui::Application::shared().setReviewPrompter([&reviews](ui::Window&) { ++reviews; });
    while (progress->currentIndex < 11) {
        answerStep(*progress);
        progress->btnContinueClicked();
    }
    screens_.queue->advance(1.0);
    EXPECT_EQ(reviews, 0) << "the introduction never asks for a rating: nothing has been made yet";
    EXPECT_TRUE(progress->continueEnabled()) << "the rating step continues at once";
    EXPECT_DOUBLE_EQ(progress->widthOfProgressbar.constant.get(), 330.0);

    // Starts listening before the click, since the line is written during it.
    LogCapture log;
    progress->btnContinueClicked();
    EXPECT_TRUE(log.contains("FINAL SCREEN"));
    auto closing = top<SupportVC>();
    ASSERT_NE(closing, nullptr);
    EXPECT_NE(closing->lblSupportOurTeam.richText.get().find("color:rgba(255,214,10,255);\">\U001001AC</span>"),
              std::string::npos);

    const bool allow = GetParam().allow;
    // Replies within the call, so no dialog is left waiting for an answer.
    Permissions::shared().setPrompt(Permission::tracking, [allow](std::function<void(bool)> reply) { reply(allow); });
    EXPECT_FALSE(UserDefaults::standard().hasValue(kIsAllSetup));
    // Goes through the button's touch event and not the handler, so the link between the two is
    // tested as well.
    EXPECT_TRUE(closing->btnContinue.handleButtonTouchEventWithSender());
    screens_.drain();
    EXPECT_TRUE(log.contains(GetParam().logged));
    EXPECT_TRUE(UserDefaults::standard().boolForKey(kIsAllSetup));
    EXPECT_NE(top<HomeVC>(), nullptr);
    EXPECT_EQ(PermissionStore::answer("tracking"), allow ? "authorized" : "denied");

    // Routes again with the flag now stored, as the next launch would.
    delegate_->routeToRootScreen();
    EXPECT_NE(top<HomeVC>(), nullptr) << "a relaunch goes straight home";
}

INSTANTIATE_TEST_SUITE_P(Answers, OnboardingEnding,
                         ::testing::Values(ClosingCase{"Granted", true, "Granted consent"},
                                           ClosingCase{"Denied", false, "Denied consent"}),
                         [](const auto& named) { return std::string(named.param.name); });

}  // namespace
}  // namespace zanvio
