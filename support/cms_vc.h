/*
 * Declares the legal-page screen, which is also the navigation delegate of its own web view.
 */
#pragma once

#include "shell/parent_view_controller.h"
#include "ui/controls.h"
#include "ui/web_view.h"

namespace zanvio {

enum class CMSType { termsOfUse, privacyPolicy };

// A legal page: the privacy policy or the terms of use.
class CMSVC : public ParentViewController, public ui::WebViewNavigationDelegate {
public:
    CMSVC();

    ZANVIO_OUTLET(ui::WebView, webViewCMSContent);
    ZANVIO_OUTLET(ui::ActivityIndicatorView, activityLoader);
    // Set this before the view loads: viewDidLoad takes the address from it once, while the title
    // is worked out again on each appearance, so a later change would alter only the title.
    CMSType cmsType = CMSType::termsOfUse;

    void didFinishNavigation(ui::WebView& webView) override;
    void didFailNavigation(ui::WebView& webView, const std::string& error) override;
    void leftBarButtonClickedWithSender(ui::BarButtonItem& sender) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
};

}  // namespace zanvio
