/*
 * Loads the legal page that cmsType selects and runs the spinner until the load ends. Each
 * appearance styles the bar and adds the Close button, which dismisses the page.
 */
#include "support/cms_vc.h"

#include "shell/app_links.h"
#include "shell/localization.h"

namespace zanvio {

CMSVC::CMSVC() : ParentViewController("CMSVC") {
}

void CMSVC::viewDidLoad() {
    ParentViewController::viewDidLoad();
    // Set before load, so that the end of the load is reported to this screen and can stop the
    // spinner.
    webViewCMSContent.navigationDelegate = this;
    activityLoader.startAnimating();
    const auto& links = AppLinks::shared();
    webViewCMSContent.load(
        {cmsType == CMSType::privacyPolicy ? links.privacyPolicyURL : links.termsOfUseURL, 60.0, currentLanguage()});
}

void CMSVC::viewWillAppear(bool animated) {
    ParentViewController::viewWillAppear(animated);
    configureNavigationBar(localized(cmsType == CMSType::privacyPolicy ? "KPrivacyPolicy" : "KTermsOfUse"), true);
    addLeftBarButton(localized("KClose"));
}

void CMSVC::didFinishNavigation(ui::WebView& /*webView*/) {
    activityLoader.stopAnimating();
}

// A failure only ends the spinner; the error text is not shown.
void CMSVC::didFailNavigation(ui::WebView& /*webView*/, const std::string& /*error*/) {
    activityLoader.stopAnimating();
}

void CMSVC::leftBarButtonClickedWithSender(ui::BarButtonItem& /*sender*/) {
    dismiss(true);
}

}  // namespace zanvio
