#pragma once

#include <string>

#include "ui/navigation_controller.h"
#include "ui/view_controller.h"

namespace zanvio {

// The base of the application's screens, which live on navigation stacks: device layout
// constants, navigation-bar styling, a blur overlay.
class ParentViewController : public ui::ViewController {
public:
    using ui::ViewController::ViewController;

    // Constraints of the screen's interface file that the device adjusts; none by default.
    ui::LayoutConstraint* cnTopOfHeader = nullptr;
    ui::LayoutConstraint* cnBottomOfOnboardingLastView = nullptr;
    ui::LayoutConstraint* bottomOfBottomViews = nullptr;
    ui::LayoutConstraint* bottomOfBottomPopups = nullptr;

    void configureNavigationBar(const std::string& titleText, bool largeTitle);
    void addLeftBarButton(const std::string& titleText);
    // Covers the view with a white-tinted blur, tag 11.
    void addLightBlurOverlay(ui::View& target);

    virtual void rightBarButtonClickedWithSender(ui::BarButtonItem& sender);

protected:
    void viewWillAppear(bool animated) override;
    void viewDidLayoutSubviews() override;

private:
    void applyLayoutConstants();
};

}  // namespace zanvio
