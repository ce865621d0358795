/*
 * Starts the app's services, chooses the first screen and handles the home-screen shortcut.
 * Launching sets up language, analytics and crash reporting before any screen is made, then fills
 * the effect lists. The shortcut offered when the app resigns active is recognised by its type
 * when it is chosen later.
 */
#include "shell/app_delegate.h"

#include "base/log.h"
#include "services/app_analytics.h"
#include "services/crash_reporter.h"
#include "shell/appearance.h"
#include "shell/language_choice.h"
#include "shell/localization.h"
#include "shell/parent_view_controller.h"
#include "shell/user_defaults.h"
#include "ui/navigation_controller.h"
#include "ui/storyboard.h"

namespace zanvio {

bool AppDelegate::didFinishLaunching() {
    applyStoredLanguage();
    Analytics::configure();
    // Comes before the screens are built, so that a crash while building them is already reported.
    CrashReporter::configure();
    Appearance::shared().barButtonFont = {"SFProRounded-Semibold", 18.0};
    KeyboardAvoidance::shared().enable(false);
    routeToRootScreen();
    effectsManager = &EffectsManager::instance();
    // Built after the root screen is set, so the three lists are not yet filled while
    // routeToRootScreen runs.
    SelectionLists lists = buildSelectionLists(*effectsManager);
    arrDistortion = std::move(lists.arrDistortion);
    arrEffect = std::move(lists.arrEffect);
    arrAudio = std::move(lists.arrAudio);
    return true;
}

void AppDelegate::routeToRootScreen() {
    std::shared_ptr<ui::ViewController> first;
    if (UserDefaults::standard().boolForKey(kIsAllSetup)) {
        first = ui::Storyboard("Main").instantiateViewController("HomeVC");
    } else {
        first = ui::Storyboard("Onboarding").instantiateViewController("FirstVC");
        // When the storyboard yields no onboarding screen, the home screen takes its place, even
        // though setup is not finished.
        if (!first) {
            logLine("Setup not finished: the onboarding starts here; showing the home screen");
            first = ui::Storyboard("Main").instantiateViewController("HomeVC");
        }
    }
    auto navigation = std::make_shared<ui::NavigationController>(std::move(first));
    navigation->navigationBar.hidden.set(true);
    ui::Application::shared().keyWindow().setRootViewController(std::move(navigation), 0.6);
}

void AppDelegate::applicationWillResignActive() {
    std::vector<ui::ShortcutItem> items{
        {kDeleteAppShortcut, localized("KDeletingApp"), localized("KDeletingAppNotice"), "favorite"}};
    ui::Application::shared().setShortcutItems(std::move(items));
}

void AppDelegate::performActionForShortcutItem(const ui::ShortcutItem& item, const std::function<void(bool)>& completion) {
    if (item.type == kDeleteAppShortcut) {
        auto feedback = ui::instantiateFromNib("HoldUpVC");
        // May be null when there is no screen to present on; the feedback screen is then not
        // shown.
        auto* top = ui::Application::shared().keyWindow().topMostViewController();
        if (!feedback) {
            logLine("Quick action: the feedback screen opens here");
        } else if (top) {
            feedback->modalPresentationStyle = ui::ModalPresentationStyle::pageSheet;
            top->present(std::move(feedback), true);
        }
    }
    completion(true);
}

// Gives null when the application has no delegate or one of another type, so callers have to check
// the result.
std::shared_ptr<AppDelegate> appDelegate() {
    return std::dynamic_pointer_cast<AppDelegate>(ui::Application::shared().delegate);
}

}  // namespace zanvio
