/*
 * Gives the application's screens their shared look. On each appearance the device's layout
 * constants are written over those of the interface file, and each layout pass sets the named
 * background. The navigation-bar and blur helpers run only when a screen calls them.
 */
#include "shell/parent_view_controller.h"

#include "base/color.h"
#include "base/main_queue.h"
#include "shell/device.h"
#include "shell/extension_bundle.h"
#include "ui/navigation_controller.h"

namespace zanvio {

void ParentViewController::viewWillAppear(bool /*animated*/) {
    applyLayoutConstants();
}

void ParentViewController::viewDidLayoutSubviews() {
    view.backgroundColor.set(Color::named("AppBackground"));
}

// The early returns make three cases: with a notch nothing changes, a pad without one gets only
// the header's 72, and any other device gets all four values. Constraints a screen left null are
// skipped.
void ParentViewController::applyLayoutConstants() {
    if (hasNotch()) {
        return;
    }
    if (cnTopOfHeader) {
        cnTopOfHeader->constant.set(72.0);
    }
    if (isPad()) {
        return;
    }
    if (cnBottomOfOnboardingLastView) {
        cnBottomOfOnboardingLastView->constant.set(32.0);
    }
    if (bottomOfBottomViews) {
        bottomOfBottomViews->constant.set(30.0);
    }
    if (bottomOfBottomPopups) {
        bottomOfBottomPopups->constant.set(20.0);
    }
}

void ParentViewController::configureNavigationBar(const std::string& titleText, bool largeTitle) {
    if (auto* navigation = navigationController()) {
        auto& bar = navigation->navigationBar;
        bar.prefersLargeTitles.set(largeTitle);
        bar.hidden.set(false);
        bar.backgroundColor.set(Color::clear());
        bar.barTintColor.set(colorFromHex("EBEBF0"));
        bar.tintColor.set(Color::black());
        bar.titleFontName.set("SFProRounded-Semibold");
        bar.titleFontSize.set(17.0);
        bar.largeTitleFontName.set("SFProRounded-Bold");
        bar.largeTitleFontSize.set(40.0);
    }
    // The title is set even when the screen is on no navigation stack; only the bar styling
    // depends on one.
    title.set(titleText);
    // Queued, so the bar is asked to fit itself after the current call has ended. The screen is
    // held weakly and its navigation controller looked up again, as either may be gone by then.
    // Adding one gives the property a new value for each request.
    MainQueue::shared().async(weakSelf<ParentViewController>(), [](ParentViewController& screen) {
        if (auto* navigation = screen.navigationController()) {
            navigation->navigationBar.sizeToFitRequests.set(navigation->navigationBar.sizeToFitRequests + 1);
        }
    });
}

void ParentViewController::addLeftBarButton(const std::string& titleText) {
    leftBarButtonItem.title.set(titleText);
    leftBarButtonItem.hidden.set(false);
}

void ParentViewController::addLightBlurOverlay(ui::View& target) {
    auto blur = std::make_shared<ui::CustomBlurEffectView>(25.0, Color::white(), 0.5);
    blur->tag.set(11);
    target.addSubview(std::move(blur));
}

void ParentViewController::rightBarButtonClickedWithSender(ui::BarButtonItem& /*sender*/) {}

}  // namespace zanvio
