#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/view_controller.h"

namespace zanvio::ui {

// Posted on the default notification centre when the application goes to the background.
inline constexpr const char* kApplicationDidEnterBackground = "applicationDidEnterBackground";
// Posted there each time the application becomes active again.
inline constexpr const char* kApplicationDidBecomeActive = "applicationDidBecomeActive";

enum class ApplicationState { active, inactive, background };

// An action of the application's desktop entry, picked before the application starts.
struct ShortcutItem {
    std::string type;
    std::string localizedTitle;
    std::string localizedSubtitle;
    std::string iconName;
    bool operator==(const ShortcutItem&) const = default;
};

class ApplicationDelegate {
public:
    virtual ~ApplicationDelegate() = default;
    virtual bool didFinishLaunching() = 0;
    virtual void applicationWillResignActive() {}
    virtual void performActionForShortcutItem(const ShortcutItem& item, const std::function<void(bool)>& completion) {
        (void)item;
        completion(false);
    }
};

// The one window: its root screen and what it presents.
class Window {
public:
    const std::shared_ptr<ViewController>& rootViewController() const { return root_; }
    // A positive duration asks the drawing side for a cross-dissolve of that length.
    void setRootViewController(std::shared_ptr<ViewController> root, double crossDissolveSeconds = 0.0);
    double rootTransitionSeconds() const { return rootTransitionSeconds_; }

    // The screen on top: the root's presented chain, each navigation stack's top screen.
    ViewController* topMostViewController() const;
    // Every screen that stays alive in the window, bottom to top; the drawing side keeps one
    // item for each.
    std::vector<std::shared_ptr<ViewController>> screens() const;
    // Whether the user can see the screen: the root, each shown stack's top, what they present.
    bool isShown(const ViewController& screen) const;
    // Takes the top screen away as a back gesture would: a pushed one is popped, a presented one
    // dismissed; false when the top screen is the window's own root.
    bool goBack();

private:
    std::shared_ptr<ViewController> root_;
    double rootTransitionSeconds_ = 0.0;
};

// The process's application object: its delegate, window, state, shortcut items and the
// desktop services the screens ask for.
class Application {
public:
    static Application& shared();

    std::shared_ptr<ApplicationDelegate> delegate;
    Window& keyWindow() { return window_; }

    // Raised whenever a screen is pushed, popped, presented, dismissed or made root.
    Property<int> hierarchyChanged{0};
    void noteHierarchyChange() { hierarchyChanged.set(hierarchyChanged + 1); }

    ApplicationState state() const { return state_; }
    void becomeActive();
    // The delegate hears it first, as the window loses focus.
    void resignActive();
    void enterBackground();

    void setShortcutItems(std::vector<ShortcutItem> items) { shortcutItems_ = std::move(items); }
    const std::vector<ShortcutItem>& shortcutItems() const { return shortcutItems_; }

    // The desktop's URL opener; the settings page when asked for openSettingsURLString.
    static constexpr const char* openSettingsURLString = "app-settings:";
    using UrlOpener = std::function<bool(const std::string& url)>;
    void setUrlOpener(UrlOpener opener) { urlOpener_ = std::move(opener); }
    void setSettingsOpener(std::function<void()> opener) { settingsOpener_ = std::move(opener); }
    bool openURL(const std::string& url);

    // Whether the desktop has a program for mailto: addresses; none is assumed until told.
    void setMailHandlerCheck(std::function<bool()> check) { mailHandlerCheck_ = std::move(check); }
    bool canSendMail() const { return mailHandlerCheck_ && mailHandlerCheck_(); }
    // The desktop's clipboard; false when there is none.
    void setClipboardWriter(std::function<void(const std::string&)> writer) { clipboardWriter_ = std::move(writer); }
    bool copyToClipboard(const std::string& text) const;

    // The platform's rating prompt, shown in a window.
    void setReviewPrompter(std::function<void(Window&)> prompter) { reviewPrompter_ = std::move(prompter); }
    void requestReview(Window& window);

    // Back to a fresh application (tests).
    void reset();

private:
    Window window_;
    ApplicationState state_ = ApplicationState::active;
    std::vector<ShortcutItem> shortcutItems_;
    UrlOpener urlOpener_;
    std::function<void()> settingsOpener_;
    std::function<void(Window&)> reviewPrompter_;
    std::function<bool()> mailHandlerCheck_;
    std::function<void(const std::string&)> clipboardWriter_;
};

}  // namespace zanvio::ui
