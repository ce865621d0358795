/*
 * Runs a screen's life: one-time loading, the appearance calls, and the links between a presenter
 * and the screen it presents. The presenter owns the presented screen through presented_, while
 * presenting_ and navigation_ are plain back pointers. Presenting and dismissing run to the end
 * within the call, completion included.
 */
#include "ui/view_controller.h"

#include "base/notification_center.h"
#include "ui/application.h"
#include "ui/navigation_controller.h"

namespace zanvio::ui {

ViewController::ViewController(std::string className) : OutletOwner(std::move(className)) {
    registerAction("leftBarButtonClickedWithSender",
                   [this](const ActionEvent&) { leftBarButtonClickedWithSender(leftBarButtonItem); });
}

ViewController::~ViewController() = default;

void ViewController::loadViewIfNeeded() {
    if (!viewLoaded_) {
        // Set before the hook, so a nested call from viewDidLoad does not load again.
        viewLoaded_ = true;
        viewDidLoad();
    }
}

void ViewController::beginAppearance(bool appearing, bool animated) {
    if (appearing) {
        viewWillAppear(animated);
    } else {
        viewWillDisappear(animated);
    }
}

void ViewController::endAppearance(bool appearing, bool animated) {
    // Updated before the hook, so isVisible() is already true in viewDidAppear and false in
    // viewDidDisappear.
    visible_ = appearing;
    if (appearing) {
        viewDidAppear(animated);
    } else {
        viewDidDisappear(animated);
    }
}

NavigationController* ViewController::navigationController() const {
    return navigation_;
}

// A null screen, or a second one while another is presented, is ignored and its completion is not
// called.
void ViewController::present(std::shared_ptr<ViewController> screen, bool animated, std::function<void()> completion) {
    if (!screen || presented_) {
        return;
    }
    // A screen shown in a stack presents from the stack, so the stack stays under it.
    if (navigation_ && navigation_ != this) {
        navigation_->present(std::move(screen), animated, std::move(completion));
        return;
    }
    presented_ = std::move(screen);
    // Linked before loading, so viewDidLoad can already see its presenter.
    presented_->presenting_ = this;
    presented_->loadViewIfNeeded();
    presented_->beginAppearance(true, animated);
    Application::shared().noteHierarchyChange();
    presented_->endAppearance(true, animated);
    if (completion) {
        completion();
    }
}

// If A presents B, both A.dismiss and B.dismiss close B. A screen in a stack that A presents
// closes the whole stack. With nothing to close, completion is not called.
void ViewController::dismiss(bool animated, std::function<void()> completion) {
    ViewController* presenter = this;
    if (!presented_) {
        presenter = presenting_;
        if (!presenter && navigation_) {
            presenter = navigation_->presenting_;
        }
    }
    if (!presenter || !presenter->presented_) {
        return;
    }
    // Emptying the slot first makes a repeated dismiss from viewWillDisappear find nothing, and
    // the local pointer keeps the screen alive until its last hook has run.
    auto leaving = std::move(presenter->presented_);
    leaving->beginAppearance(false, animated);
    leaving->presenting_ = nullptr;
    Application::shared().noteHierarchyChange();
    leaving->endAppearance(false, animated);
    if (completion) {
        completion();
    }
}

void ViewController::leftBarButtonClickedWithSender(BarButtonItem& /*sender*/) {}

bool ViewController::goBack(bool animated) {
    NavigationController* stack = navigationController();
    // In a stack of A and B, B pops; A is the front, so it falls through to dismissing the stack
    // as a sheet.
    if (stack && stack->viewControllers().size() > 1 && stack->viewControllers().front().get() != this) {
        stack->popViewController(animated);
        return true;
    }
    ViewController* sheet = stack ? static_cast<ViewController*>(stack) : this;
    if (!sheet->presentingViewController()) {
        return false;
    }
    sheet->dismiss(animated);
    return true;
}

}  // namespace zanvio::ui
