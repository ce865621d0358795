#pragma once

#include <memory>
#include <string>

#include "shell/keyboard_manager.h"
#include "ui/navigation_controller.h"
#include "ui/view_controller.h"

namespace zanvio {

// The base of the application's screens: device layout constants, navigation-bar styling,
// the keyboard relay, a blur overlay.
class ParentViewController : public ui::ViewController, public MIKeyboardManagerDelegate {
public:
    using ui::ViewController::ViewController;
    ~ParentViewController() override;

    // Constraints of the screen's interface file that the device adjusts; none by default.
    ui::LayoutConstraint* cnTopOfHeader = nullptr;
    ui::LayoutConstraint* cnBottomOfOnboardingLastView = nullptr;
    ui::LayoutConstraint* bottomOfBottomViews = nullptr;
    ui::LayoutConstraint* bottomOfBottomPopups = nullptr;

    bool isStatusBarHidden = false;
    std::string statusbarStyle = "default";

    void configureNavigationBar(const std::string& titleText, bool largeTitle);
    void addLeftBarButton(const std::string& titleText);
    // Covers the view with a white-tinted blur, tag 11.
    void addLightBlurOverlay(ui::View& target);

    virtual void rightBarButtonClickedWithSender(ui::BarButtonItem& sender);

    void keyboardWillShowWithNotification(const NotificationCenter::UserInfo& notification, double keyboardHeight) override;
    void keyboardWillHideWithNotification(const NotificationCenter::UserInfo& notification) override;
    void keyboardWillChangeFrameWithNotification(const NotificationCenter::UserInfo& notification,
                                                 double keyboardHeight) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidLayoutSubviews() override;

private:
    void applyLayoutConstants();
};

// A stack whose status-bar answers are those of its top screen.
class ParentNavigationController : public ui::NavigationController {
public:
    explicit ParentNavigationController(std::shared_ptr<ui::ViewController> root)
        : ui::NavigationController(std::move(root), "NavigationController") {}
    bool prefersStatusBarHidden() const;
    std::string preferredStatusBarStyle() const;
};

}  // namespace zanvio
