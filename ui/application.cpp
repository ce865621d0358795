/*
 * Keeps the window's tree of screens and passes application events and desktop requests on. The
 * tree has two kinds of link, a navigation stack's children and a screen's presentation, and the
 * window's queries follow both from the root. State changes reach the delegate or the notification
 * centre, while URLs, clipboard text and rating prompts go to callbacks that may be unset, in
 * which case the request is refused or ignored.
 */
#include "ui/application.h"

#include <utility>

#include "base/log.h"
#include "base/notification_center.h"
#include "ui/navigation_controller.h"

namespace zanvio::ui {

namespace {

// The screen a stack or a presenter shows on top, before its own presentations.
ViewController* shownScreen(ViewController& screen) {
    // A stack stands for its top screen; an empty stack, like any plain screen, stands for itself.
    if (auto* navigation = dynamic_cast<NavigationController*>(&screen)) {
        if (auto top = navigation->topViewController()) {
            return top.get();
        }
    }
    return &screen;
}

// Depth first: a screen, then its stack children with whatever they present, then its own
// presentation, which lies over them all.
void collectScreens(const std::shared_ptr<ViewController>& screen, std::vector<std::shared_ptr<ViewController>>& into) {
    into.push_back(screen);
    if (auto* navigation = dynamic_cast<NavigationController*>(screen.get())) {
        for (const auto& child : navigation->viewControllers()) {
            collectScreens(child, into);
        }
    }
    if (screen->presentedViewController()) {
        collectScreens(screen->presentedViewController(), into);
    }
}

}  // namespace

void Window::setRootViewController(std::shared_ptr<ViewController> root, double crossDissolveSeconds) {
    // Holding the old root here keeps it alive through its disappearance calls, which already run
    // with the new root in place.
    auto previous = std::move(root_);
    root_ = std::move(root);
    rootTransitionSeconds_ = crossDissolveSeconds;
    if (previous) {
        previous->beginAppearance(false, crossDissolveSeconds > 0.0);
        previous->endAppearance(false, crossDissolveSeconds > 0.0);
    }
    if (root_) {
        // The view has to be loaded before the screen is told that it appears.
        root_->loadViewIfNeeded();
        root_->beginAppearance(true, crossDissolveSeconds > 0.0);
        root_->endAppearance(true, crossDissolveSeconds > 0.0);
    }
    Application::shared().noteHierarchyChange();
}

ViewController* Window::topMostViewController() const {
    if (!root_) {
        return nullptr;
    }
    ViewController* top = root_.get();
    while (true) {
        ViewController* shown = shownScreen(*top);
        // What the stack's top presents is followed before what the stack itself presents. With a
        // stack of A and B where B presents C, the first turn moves to C and the second returns
        // it. For a plain screen both tests look at the same presentation.
        if (shown->presentedViewController()) {
            top = shown->presentedViewController().get();
        } else if (top->presentedViewController()) {
            top = top->presentedViewController().get();
        } else {
            return shown;
        }
    }
}

bool Window::goBack() {
    ViewController* top = topMostViewController();
    // False on an empty window too, since there is no top screen to ask.
    return top && top->goBack(true);
}

bool Window::isShown(const ViewController& screen) const {
    ViewController* shown = root_.get();
    while (shown) {
        if (shown == &screen) {
            return true;
        }
        auto* navigation = dynamic_cast<NavigationController*>(shown);
        auto top = navigation ? navigation->topViewController() : nullptr;
        // Screens lower in a stack match neither test, so they count as not shown although
        // screens() lists them.
        if (top.get() == &screen) {
            return true;
        }
        // What the stack or its top presents lies over both.
        if (top && top->presentedViewController()) {
            shown = top->presentedViewController().get();
        } else {
            shown = shown->presentedViewController().get();
        }
    }
    return false;
}

std::vector<std::shared_ptr<ViewController>> Window::screens() const {
    std::vector<std::shared_ptr<ViewController>> all;
    if (root_) {
        collectScreens(root_, all);
    }
    return all;
}

Application& Application::shared() {
    static Application application;
    return application;
}

void Application::resignActive() {
    state_ = ApplicationState::inactive;
    if (delegate) {
        delegate->applicationWillResignActive();
    }
}

void Application::becomeActive() {
    // The state is switched before posting, so observers already read active; a repeated call
    // posts nothing.
    if (std::exchange(state_, ApplicationState::active) != ApplicationState::active) {
        NotificationCenter::defaultCenter().post(kApplicationDidBecomeActive);
    }
}

void Application::enterBackground() {
    state_ = ApplicationState::background;
    NotificationCenter::defaultCenter().post(kApplicationDidEnterBackground);
}

bool Application::openURL(const std::string& url) {
    // Settled before the general opener is considered, so this address never reaches urlOpener_,
    // even when no settings opener is set.
    if (url == openSettingsURLString) {
        if (settingsOpener_) {
            settingsOpener_();
            return true;
        }
        logWarning("No settings page to open");
        return false;
    }
    if (!urlOpener_) {
        logWarning(formatString("No URL opener for %s", url.c_str()));
        return false;
    }
    return urlOpener_(url);
}

bool Application::copyToClipboard(const std::string& text) const {
    if (!clipboardWriter_) {
        return false;
    }
    clipboardWriter_(text);
    return true;
}

void Application::requestReview(Window& window) {
    if (reviewPrompter_) {
        reviewPrompter_(window);
    }
}

void Application::reset() {
    delegate.reset();
    // Clearing the root runs the old screen's disappearance calls, so it comes while the openers
    // are still set but after the delegate is gone.
    window_.setRootViewController(nullptr);
    state_ = ApplicationState::active;
    shortcutItems_.clear();
    urlOpener_ = nullptr;
    settingsOpener_ = nullptr;
    reviewPrompter_ = nullptr;
    mailHandlerCheck_ = nullptr;
    clipboardWriter_ = nullptr;
}

}  // namespace zanvio::ui
