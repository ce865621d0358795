/*
 * Checks what the app delegate does at launch, on routing again, on resigning active and on a
 * quick action. Each test gets a fresh fixture that registers the screens, sets the setup flag if
 * it needs it, and then calls launch(). The results are read back from the shared application and
 * its key window, so the flag has to be stored before the launch that reads it.
 */
#include <gtest/gtest.h>

#include "base/log.h"
#include "library/screens/home_vc.h"
#include "library/screens/library_screens.h"
#include "onboarding/first_vc.h"
#include "onboarding/onboarding_screens.h"
#include "shell/app_delegate.h"
#include "shell/localization.h"
#include "shell/parent_view_controller.h"
#include "shell/user_defaults.h"
#include "support/hold_up_vc.h"
#include "support/support_screens.h"
#include "tests/support/screen_environment.h"
#include "ui/application.h"
#include "ui/navigation_controller.h"

namespace zanvio {
namespace {

class AppDelegateLaunch : public ::testing::Test {
protected:
    // The member screens_ is built before this body runs, so the screen environment is already
    // there when the screens are registered.
    AppDelegateLaunch() {
        registerLibraryScreens();
        registerOnboardingScreens();
        registerSupportScreens();
    }

    std::shared_ptr<AppDelegate> launch() {
        auto delegate = std::make_shared<AppDelegate>();
        ui::Application::shared().delegate = delegate;
        EXPECT_TRUE(delegate->didFinishLaunching());
        return delegate;
    }

    // Null when the root is not a navigation stack, which is why the tests assert on it before
    // using it. The window keeps ownership.
    ui::NavigationController* rootStack() {
        return dynamic_cast<ui::NavigationController*>(ui::Application::shared().keyWindow().rootViewController().get());
    }

    testing::ScreenEnvironment screens_;
};

TEST_F(AppDelegateLaunch, SetUpUserGetsTheHomeScreenInABarlessStackAndTheThreeLists) {
    UserDefaults::standard().set(kIsAllSetup, true);
    // Made before the launch so that it catches the lines logged during it.
    LogCapture log;
    auto delegate = launch();

    auto* stack = rootStack();
    ASSERT_NE(stack, nullptr);
    EXPECT_TRUE(stack->navigationBar.hidden.get());
    ASSERT_EQ(stack->viewControllers().size(), 1u);
    EXPECT_NE(dynamic_cast<HomeVC*>(stack->topViewController().get()), nullptr);
    EXPECT_GT(ui::Application::shared().keyWindow().rootTransitionSeconds(), 0.0);
    EXPECT_FALSE(log.contains("Setup not finished"));

    EXPECT_EQ(delegate->effectsManager, &EffectsManager::instance());
    EXPECT_FALSE(delegate->arrDistortion.empty());
    EXPECT_FALSE(delegate->arrEffect.empty());
    EXPECT_FALSE(delegate->arrAudio.empty());
    EXPECT_EQ(appDelegate(), delegate);
}

TEST_F(AppDelegateLaunch, WithoutFinishedSetupTheOnboardingStartsAtTheWelcomeScreen) {
    LogCapture log;
    launch();
    auto* stack = rootStack();
    ASSERT_NE(stack, nullptr);
    EXPECT_TRUE(stack->navigationBar.hidden.get());
    EXPECT_NE(dynamic_cast<FirstVC*>(stack->topViewController().get()), nullptr);
    EXPECT_FALSE(log.contains("Setup not finished"));
    EXPECT_FALSE(UserDefaults::standard().hasValue(kIsAllSetup)) << "routing only reads the flag";
}

TEST_F(AppDelegateLaunch, RoutingAgainReplacesTheWholeStack) {
    UserDefaults::standard().set(kIsAllSetup, true);
    auto delegate = launch();
    // Holding the old root keeps it alive after it is replaced, so its visibility can still be
    // asked and the new root cannot turn up at the same address.
    auto first = ui::Application::shared().keyWindow().rootViewController();
    delegate->routeToRootScreen();
    auto second = ui::Application::shared().keyWindow().rootViewController();
    EXPECT_NE(first, second);
    EXPECT_FALSE(first->isVisible());
    EXPECT_TRUE(second->isVisible());
}

TEST_F(AppDelegateLaunch, ResigningActiveInstallsExactlyTheDeleteQuickAction) {
    UserDefaults::standard().set(kIsAllSetup, true);
    launch();
    // The stale entry and the two resignations show that the list is replaced and not added to:
    // appending would leave three items, replacing leaves one.
    ui::Application::shared().setShortcutItems({{"stale", "Old", "", ""}});
    ui::Application::shared().resignActive();
    ui::Application::shared().resignActive();
    const auto& items = ui::Application::shared().shortcutItems();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].type, "delete_app");
    EXPECT_EQ(items[0].localizedTitle, localized("KDeletingApp"));
    // Guards the check before it: if the lookup handed back the bare key for a missing text, both
    // sides there would be equal and the gap would go unnoticed.
    EXPECT_NE(items[0].localizedTitle, "KDeletingApp");
    EXPECT_EQ(items[0].localizedSubtitle, localized("KDeletingAppNotice"));
}

// One row of the table: the type sent with the quick action, and whether HoldUpVC should be on top
// afterwards.
struct QuickActionCase {
    const char* type;
    bool presentsFeedbackScreen;
};

class AppDelegateQuickAction : public AppDelegateLaunch, public ::testing::WithParamInterface<QuickActionCase> {};

TEST_P(AppDelegateQuickAction, CompletesTrueAndPresentsTheFeedbackScreenOnlyForItsType) {
    UserDefaults::standard().set(kIsAllSetup, true);
    auto delegate = launch();
    // Taken before the action, to tell later whether something new was put on top.
    auto* top = ui::Application::shared().keyWindow().topMostViewController();
    LogCapture log;
    // The count shows that the handler runs exactly once and before the call returns; answer
    // starts as false, so only the handler can make it true.
    int completions = 0;
    bool answer = false;
    delegate->performActionForShortcutItem({GetParam().type, "t", "s", "favorite"}, [&](bool done) {
        ++completions;
        answer = done;
    });
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(answer);
    auto* shown = ui::Application::shared().keyWindow().topMostViewController();
    EXPECT_EQ(dynamic_cast<HoldUpVC*>(shown) != nullptr, GetParam().presentsFeedbackScreen);
    // For "delete_app" the topmost screen must have changed; for "something_else" and the empty
    // type it must be the same one as before, though the handler still gets true.
    EXPECT_EQ(shown == top, !GetParam().presentsFeedbackScreen);
}

INSTANTIATE_TEST_SUITE_P(Types, AppDelegateQuickAction,
                         ::testing::Values(QuickActionCase{"delete_app", true}, QuickActionCase{"something_else", false},
                                           QuickActionCase{"", false}));

}  // namespace
}  // namespace zanvio
