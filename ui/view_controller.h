#pragma once

#include <functional>
#include <memory>
#include <string>

#include "ui/outlet_owner.h"

namespace zanvio::ui {

class NavigationController;

enum class ModalPresentationStyle { fullScreen, pageSheet, overFullScreen };

// A bar button the navigation bar shows on the left.
struct BarButtonItem : public Outlet {
    BarButtonItem() : Outlet("BarButtonItem") {
        expose("title", title);
        expose("hidden", hidden);
    }
    Property<std::string> title;
    Property<bool> hidden{true};
};

// A screen: outlets, actions, appearance calls in order, and its place among other screens.
class ViewController : public OutletOwner, public std::enable_shared_from_this<ViewController> {
public:
    explicit ViewController(std::string className);
    ~ViewController() override;

    ZANVIO_OUTLET(View, view);
    Property<std::string> title;
    ZANVIO_OUTLET(BarButtonItem, leftBarButtonItem);
    ModalPresentationStyle modalPresentationStyle = ModalPresentationStyle::fullScreen;

    // Runs viewDidLoad the first time.
    void loadViewIfNeeded();
    bool isViewLoaded() const { return viewLoaded_; }

    // The drawing side reports a layout pass.
    void layoutSubviews() { viewDidLayoutSubviews(); }

    // Appearance, called by whoever shows or hides the screen.
    void beginAppearance(bool appearing, bool animated);
    void endAppearance(bool appearing, bool animated);
    bool isVisible() const { return visible_; }

    NavigationController* navigationController() const;
    ViewController* presentingViewController() const { return presenting_; }
    const std::shared_ptr<ViewController>& presentedViewController() const { return presented_; }

    void present(std::shared_ptr<ViewController> screen, bool animated, std::function<void()> completion = {});
    // Dismisses what this screen presented, or this screen when it presents nothing.
    void dismiss(bool animated, std::function<void()> completion = {});
    // Leaves the screen as a back button would: popped when a stack shows it over another screen,
    // else the sheet it stands in (its stack, or itself) is dismissed. False when it is a root.
    bool goBack(bool animated = true);

    // The navigation bar's left button was tapped.
    virtual void leftBarButtonClickedWithSender(BarButtonItem& sender);

protected:
    virtual void viewDidLoad() {}
    virtual void viewWillAppear(bool /*animated*/) {}
    virtual void viewDidAppear(bool /*animated*/) {}
    virtual void viewWillDisappear(bool /*animated*/) {}
    virtual void viewDidDisappear(bool /*animated*/) {}
    virtual void viewDidLayoutSubviews() {}

    template <class Screen>
    std::weak_ptr<Screen> weakSelf() {
        return std::static_pointer_cast<Screen>(shared_from_this());
    }

private:
    friend class NavigationController;
    bool viewLoaded_ = false;
    bool visible_ = false;
    NavigationController* navigation_ = nullptr;
    ViewController* presenting_ = nullptr;
    std::shared_ptr<ViewController> presented_;
};

}  // namespace zanvio::ui
