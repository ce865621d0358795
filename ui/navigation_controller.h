#pragma once

#include <memory>
#include <vector>

#include "ui/view_controller.h"

namespace zanvio::ui {

// The bar over a navigation stack, drawn by the stack's interface file.
class NavigationBar : public Outlet {
public:
    NavigationBar();
    Property<bool> hidden{false};
    // The title and left button of the screen on top.
    Property<std::string> title;
    Property<std::string> leftButtonTitle;
    Property<bool> prefersLargeTitles{false};
    Property<Color> backgroundColor{Color::clear()};
    Property<Color> barTintColor{Color::white()};
    Property<Color> tintColor{Color::black()};
    Property<std::string> titleFontName;
    Property<double> titleFontSize{17.0};
    Property<std::string> largeTitleFontName;
    Property<double> largeTitleFontSize{34.0};
    // Raised when the bar is asked to fit its contents again.
    Property<int> sizeToFitRequests{0};
};

// A stack of screens, the top one shown.
class NavigationController : public ViewController {
public:
    explicit NavigationController(std::shared_ptr<ViewController> root, std::string className = "NavigationController");
    ~NavigationController() override;

    ZANVIO_OUTLET(NavigationBar, navigationBar);

    const std::vector<std::shared_ptr<ViewController>>& viewControllers() const { return stack_; }
    std::shared_ptr<ViewController> topViewController() const;

    void pushViewController(std::shared_ptr<ViewController> screen, bool animated);
    // Pops the top screen and returns it; nothing when only the root is left.
    std::shared_ptr<ViewController> popViewController(bool animated);
    void popToViewController(const ViewController& screen, bool animated);
    void popToRootViewController(bool animated);

    // The left button of the top screen's bar.
    void tapLeftBarButton();

protected:
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;

private:
    // Replaces the stack, telling the screens that leave and the one that comes on top.
    void setStack(std::vector<std::shared_ptr<ViewController>> stack, bool animated);
    void watchTop();

    std::vector<std::shared_ptr<ViewController>> stack_;
    Subscription topTitleWatch_;
    Subscription topButtonWatch_;
    Subscription topButtonHiddenWatch_;
};

}  // namespace zanvio::ui
