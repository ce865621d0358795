/*
 * Keeps a stack of screens with the last one on top, and makes the bar's title and left button
 * follow that screen. Pushes and pops build a new stack and hand it to setStack, which updates the
 * screens' navigation_ links, runs the appearance calls and has watchTop follow the new top. When
 * the controller itself appears or disappears, its own callbacks pass that on to the top screen.
 */
#include "ui/navigation_controller.h"

#include <algorithm>

#include "ui/application.h"

namespace zanvio::ui {

NavigationBar::NavigationBar() : Outlet("NavigationBar") {
    expose("hidden", hidden);
    expose("title", title);
    expose("leftButtonTitle", leftButtonTitle);
    expose("prefersLargeTitles", prefersLargeTitles);
    expose("backgroundColor", backgroundColor);
    expose("barTintColor", barTintColor);
    expose("tintColor", tintColor);
    expose("titleFontName", titleFontName);
    expose("titleFontSize", titleFontSize);
    expose("largeTitleFontName", largeTitleFontName);
    expose("largeTitleFontSize", largeTitleFontSize);
    expose("sizeToFitRequests", sizeToFitRequests);
}

NavigationController::NavigationController(std::shared_ptr<ViewController> root, std::string className)
    : ViewController(std::move(className)) {
    registerAction("leftBarButtonClicked", [this](const ActionEvent&) { tapLeftBarButton(); });
    // A null root leaves the stack empty until the first push.
    if (root) {
        root->navigation_ = this;
        stack_.push_back(std::move(root));
        watchTop();
    }
}

NavigationController::~NavigationController() {
    // Screens held elsewhere outlive the stack; they must not reach it any more.
    for (const auto& screen : stack_) {
        // The link is cleared only if it still points here, so a screen that has since joined
        // another stack keeps its new one.
        if (screen->navigation_ == this) {
            screen->navigation_ = nullptr;
        }
    }
}

std::shared_ptr<ViewController> NavigationController::topViewController() const {
    return stack_.empty() ? nullptr : stack_.back();
}

// The screen must not be null, because setStack writes through each entry.
void NavigationController::pushViewController(std::shared_ptr<ViewController> screen, bool animated) {
    auto stack = stack_;
    stack.push_back(std::move(screen));
    setStack(std::move(stack), animated);
}

std::shared_ptr<ViewController> NavigationController::popViewController(bool animated) {
    if (stack_.size() < 2) {
        return nullptr;
    }
    auto popped = stack_.back();
    auto stack = stack_;
    stack.pop_back();
    setStack(std::move(stack), animated);
    return popped;
}

void NavigationController::popToViewController(const ViewController& screen, bool animated) {
    const auto found = std::find_if(stack_.begin(), stack_.end(), [&screen](const auto& entry) { return entry.get() == &screen; });
    if (found != stack_.end()) {
        // The range ends just past the found screen: A, B, C popped to B leaves A, B. A screen
        // that is not on the stack changes nothing.
        setStack({stack_.begin(), found + 1}, animated);
    }
}

void NavigationController::popToRootViewController(bool animated) {
    if (!stack_.empty()) {
        setStack({stack_.front()}, animated);
    }
}

void NavigationController::tapLeftBarButton() {
    // An owning copy, so the screen outlives a handler that pops it.
    if (auto top = topViewController()) {
        top->leftBarButtonClickedWithSender(top->leftBarButtonItem);
    }
}

void NavigationController::setStack(std::vector<std::shared_ptr<ViewController>> stack, bool animated) {
    auto previousTop = topViewController();
    // Holds the old entries to the end of the call, as the stack may have been the last owner of a
    // leaving screen.
    auto previous = std::move(stack_);
    stack_ = std::move(stack);
    auto newTop = topViewController();
    for (const auto& screen : stack_) {
        screen->navigation_ = this;
    }
    // Read once, so that the begin and end calls below stay paired even if a screen's callback
    // changes the visibility.
    const bool shown = isVisible();
    if (newTop != previousTop) {
        if (newTop) {
            // Done even while this controller is not visible, and ahead of the new top's first
            // appearance call.
            newTop->loadViewIfNeeded();
        }
        if (shown && previousTop) {
            previousTop->beginAppearance(false, animated);
        }
        if (shown && newTop) {
            newTop->beginAppearance(true, animated);
        }
    }
    // Comes after the leaving top's beginAppearance, which can therefore still reach this
    // controller; by its endAppearance the link is null. A push clears nothing, since the old top
    // stays on the stack.
    for (const auto& screen : previous) {
        if (std::find(stack_.begin(), stack_.end(), screen) == stack_.end()) {
            screen->navigation_ = nullptr;
        }
    }
    watchTop();
    Application::shared().noteHierarchyChange();
    if (newTop != previousTop) {
        if (shown && previousTop) {
            previousTop->endAppearance(false, animated);
        }
        if (shown && newTop) {
            newTop->endAppearance(true, animated);
        }
    }
}

void NavigationController::watchTop() {
    auto top = topViewController();
    // With no screen on top the bar keeps the texts it last had.
    if (!top) {
        topTitleWatch_.reset();
        topButtonWatch_.reset();
        topButtonHiddenWatch_.reset();
        return;
    }
    // Captured raw: a shared_ptr in a closure registered on the screen's own properties could keep
    // that screen alive.
    ViewController* screen = top.get();
    const auto update = [this, screen] {
        navigationBar.title.set(screen->title);
        // The bar has no flag for a hidden button, so an empty title stands for one.
        navigationBar.leftButtonTitle.set(screen->leftBarButtonItem.hidden ? std::string{} : screen->leftBarButtonItem.title.get());
    };
    topTitleWatch_ = screen->title.subscribe(update);
    topButtonWatch_ = screen->leftBarButtonItem.title.subscribe(update);
    topButtonHiddenWatch_ = screen->leftBarButtonItem.hidden.subscribe(update);
    // Fills the bar from the new top now, without waiting for one of its properties to change.
    update();
}

void NavigationController::viewWillAppear(bool animated) {
    if (auto top = topViewController()) {
        // The constructor stacks the root without loading its view, so this is where that gets
        // done.
        top->loadViewIfNeeded();
        top->beginAppearance(true, animated);
    }
}

void NavigationController::viewDidAppear(bool animated) {
    if (auto top = topViewController()) {
        top->endAppearance(true, animated);
    }
}

void NavigationController::viewWillDisappear(bool animated) {
    if (auto top = topViewController()) {
        top->beginAppearance(false, animated);
    }
}

void NavigationController::viewDidDisappear(bool animated) {
    if (auto top = topViewController()) {
        top->endAppearance(false, animated);
    }
}

}  // namespace zanvio::ui
