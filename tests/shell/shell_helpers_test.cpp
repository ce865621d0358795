/*
 * Checks small helpers shared by the screens: colours read from hex text, font sizes and layout
 * constants that follow the device, and the shared alerts. The device tests override the
 * process-wide DeviceProfile and then compare exact sizes or constants. The alert tests put a
 * screen in the key window, ask for an alert and drain the queued work, as the alert appears only
 * on the next turn.
 */
#include <gtest/gtest.h>

#include "shell/device.h"
#include "shell/extension_bundle.h"
#include "shell/parent_view_controller.h"
#include "tests/support/screen_environment.h"
#include "ui/application.h"
#include "ui/navigation_controller.h"

namespace zanvio {
namespace {

TEST(ColorFromHex, ReadsSixDigitsWhateverTheirDressAndGreysTheRest) {
    // The digits read as pairs: FF is 255, D6 is 214 and 0A is 10, each divided by 255, with full
    // opacity.
    const Color gold{255.0 / 255.0, 214.0 / 255.0, 10.0 / 255.0, 1.0};
    EXPECT_EQ(colorFromHex("FFD60A"), gold);
    // Outer white space, one leading # and lower-case digits are accepted.
    EXPECT_EQ(colorFromHex("  #ffd60a \n"), gold);
    EXPECT_EQ(colorFromHex("000000"), Color::black());
    // Too short, too long, a second #, letters beyond F and spaces between the digits all give
    // grey. The three-digit short form is not expanded.
    for (const char* grey : {"FFF", "#FFF", "", "#", "##FFD60A", "FFD60AFF", "GGGGGG", "FF D6 0A"}) {
        EXPECT_EQ(colorFromHex(grey), Color::systemGray()) << '"' << grey << '"';
    }
}

TEST(ScaledFont, FollowsTheScreenHeight) {
    const Font base{"GeneralSans-Bold", 17.0};
    // The size does not simply grow with the height: a 17 point font becomes 19 at 736, is 17
    // again at 812 and 844, and returns to 19 at 896.
    const std::pair<double, double> table[] = {{568.0, 14.0}, {667.0, 17.0}, {736.0, 19.0},
                                               {812.0, 17.0}, {844.0, 17.0}, {896.0, 19.0}};
    for (const auto& [height, size] : table) {
        const Font scaled = scaledFont(base, height);
        EXPECT_EQ(scaled.pointSize, size) << height;
        EXPECT_EQ(scaled.name, base.name);
    }
    // Without a height argument the font follows the device profile, here 736 high, hence 19.
    DeviceProfile::override(DeviceProfile{414.0, 736.0, 3.0, false});
    EXPECT_EQ(scaledFont(base).pointSize, 19.0);
    // The override is process-wide, so it is cleared for the tests that follow.
    DeviceProfile::override(std::nullopt);
}

// A screen whose interface file gives every adjusted constraint 5.
class ConstrainedScreen : public ParentViewController {
public:
    // The base class holds pointers to the constraints. They are set in the body, when the members
    // below already exist, and point into this object, so it must not be copied or moved.
    ConstrainedScreen() : ParentViewController("ConstrainedScreen") {
        cnTopOfHeader = &top;
        cnBottomOfOnboardingLastView = &onboarding;
        bottomOfBottomViews = &views;
        bottomOfBottomPopups = &popups;
    }
    ui::LayoutConstraint top{5.0};
    ui::LayoutConstraint onboarding{5.0};
    ui::LayoutConstraint views{5.0};
    ui::LayoutConstraint popups{5.0};
};

// One device and the four constants expected on it, in the order the test compares them.
struct LayoutCase {
    DeviceProfile device;
    double top;
    double onboarding;
    double views;
    double popups;
};

class ParentLayout : public ::testing::TestWithParam<LayoutCase> {
protected:
    testing::ScreenEnvironment screens_;
};

TEST_P(ParentLayout, ConstantsFollowTheDeviceWhenTheScreenAppears) {
    const LayoutCase& row = GetParam();
    // Set before the screen exists, so that the constants are worked out for this device.
    DeviceProfile::override(row.device);
    auto screen = std::make_shared<ConstrainedScreen>();
    // Becoming the root of the window makes the screen appear, which adjusts the constants within
    // this call; nothing is drained before they are compared.
    ui::Application::shared().keyWindow().setRootViewController(std::make_shared<ui::NavigationController>(screen));
    EXPECT_EQ(screen->top.constant.get(), row.top);
    EXPECT_EQ(screen->onboarding.constant.get(), row.onboarding);
    EXPECT_EQ(screen->views.constant.get(), row.views);
    EXPECT_EQ(screen->popups.constant.get(), row.popups);
}

// A 5 means the constraint keeps its starting value. The 667 high device changes all four, the 812
// high one none, and the last device only the top.
INSTANTIATE_TEST_SUITE_P(Devices, ParentLayout,
                         ::testing::Values(LayoutCase{{375.0, 667.0, 2.0, false}, 72.0, 32.0, 30.0, 20.0},
                                           LayoutCase{{375.0, 812.0, 3.0, false}, 5.0, 5.0, 5.0, 5.0},
                                           LayoutCase{{820.0, 1180.0, 2.0, true}, 72.0, 5.0, 5.0, 5.0}));

class SharedAlert : public ::testing::Test {
protected:
    SharedAlert() {
        // The members are initialised before this body runs, so screen_ already exists although it
        // is declared further down.
        ui::Application::shared().keyWindow().setRootViewController(std::make_shared<ui::NavigationController>(screen_));
    }
    testing::ScreenEnvironment screens_;
    std::shared_ptr<ParentViewController> screen_ = std::make_shared<ParentViewController>("Screen");
};

TEST_F(SharedAlert, ComesOnTheNextTurnAndItsButtonClosesItBeforeItsHandlerRuns) {
    bool closedBeforeHandler = false;
    int handled = 0;
    showAlert(*screen_, std::nullopt, "Message", "OK", [&] {
        ++handled;
        // Looked up inside the handler, as a check after the tap could not tell which came first,
        // the closing or the handler.
        closedBeforeHandler = testing::ScreenEnvironment::shownAlert() == nullptr;
    });
    // Nothing shows until the queued work is drained.
    EXPECT_EQ(testing::ScreenEnvironment::shownAlert(), nullptr);
    screens_.drain();
    auto alert = testing::ScreenEnvironment::shownAlert();
    ASSERT_NE(alert, nullptr);
    // A missing title becomes an empty label.
    EXPECT_EQ(alert->lblTitle.text.get(), "");
    EXPECT_EQ(alert->lblMessage.text.get(), "Message");
    ASSERT_EQ(alert->actions().size(), 1u);
    EXPECT_TRUE(alert->tapAction("OK"));
    EXPECT_EQ(handled, 1);
    EXPECT_TRUE(closedBeforeHandler);
}

TEST_F(SharedAlert, TwoButtonsInTheOrderGivenEachWithItsHandler) {
    std::vector<std::string> ran;
    showTwoButtonAlert(*screen_, "Title", std::nullopt, "First", [&] { ran.push_back("first"); }, "Second",
                       [&] { ran.push_back("second"); });
    screens_.drain();
    auto alert = testing::ScreenEnvironment::shownAlert();
    ASSERT_NE(alert, nullptr);
    ASSERT_EQ(alert->actions().size(), 2u);
    EXPECT_EQ(alert->actions()[0].title, "First");
    EXPECT_EQ(alert->actions()[1].title, "Second");
    EXPECT_TRUE(alert->tapAction("Second"));
    // Comparing the whole list also proves that the first button's handler did not run.
    EXPECT_EQ(ran, std::vector<std::string>{"second"});
}

TEST_F(SharedAlert, AScreenGoneBeforeTheTurnShowsNothing) {
    auto lonely = std::make_shared<ParentViewController>("Lonely");
    showAlert(*lonely, "Title", "Message", "OK");
    // Drops the test's only reference while the alert is still queued, so the pending work has to
    // cope with a screen that has gone.
    lonely.reset();
    screens_.drain();
    EXPECT_EQ(testing::ScreenEnvironment::shownAlert(), nullptr);
}

}  // namespace
}  // namespace zanvio
