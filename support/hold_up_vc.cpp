/*
 * Shows a screen of localized texts with one button that starts a contact mail and several ways to
 * close it. The constructor ties key presses and named actions to the methods, loading fills in
 * the texts, and each appearance sets up the bar. The close button and the bar button both end in
 * the same animated dismissal.
 */
#include "support/hold_up_vc.h"

#include "services/app_analytics.h"
#include "shell/localization.h"
#include "support/support_mail.h"
#include "ui/attributed_string.h"

namespace zanvio {

namespace {

// Both keys are looked up in the current language, so the phrase under boldKey has to occur word
// for word in the text under wholeKey to be found. Plain text and markup come from one attributed
// string and so carry the same words.
void showParagraph(ui::Label& label, const std::string& wholeKey, const std::string& boldKey) {
    ui::TextStyle body;
    body.fontName = "GeneralSans-Regular";
    body.pointSize = 15.0;
    body.color = Color{0.0, 0.0, 0.0, 0.6};
    ui::AttributedString text(localized(wholeKey), body);
    text.styleFirstOccurrence(localized(boldKey), {body.fontName, body.pointSize, {}, {}});
    label.text.set(text.string());
    label.richText.set(text.markup());
}

}  // namespace

HoldUpVC::HoldUpVC() : ParentViewController("HoldUpVC") {
    btnEmailFeedback.setKeyEquivalent(ui::KeyEquivalent::enter);
    btnClose.setKeyEquivalent(ui::KeyEquivalent::escape);
    registerAction("btnEmailWithSender", [this](const auto&) { btnEmailWithSender(); });
    registerAction("btnCloseWithSender", [this](const auto&) { btnCloseWithSender(); });
}

void HoldUpVC::viewDidLoad() {
    ParentViewController::viewDidLoad();
    Analytics::logEvent("deletingapp_icon");
    showParagraph(lblExclusiveFeatures, "KExclusiveEntireString", "KExclusiveBoldString");
    showParagraph(lblWeListen, "KWeListenEntireString", "KWeListenBoldString");
    const std::pair<ui::Label*, const char*> texts[] = {
        {&lblHoldUp, "KHoldUp"},           {&lblYourSupportMatters, "KYourSupportMatters"},
        {&lblEveryUninstall, "KEveryUninstall"}, {&lblStayBitLonger, "KStayBitLonger"},
        {&lblGiveUsChanceTo, "KGiveUsAChance"}, {&lblThankyou, "KThanksForUnderstand"}};
    for (const auto& [label, key] : texts) {
        label->text.set(localized(key));
    }
    btnClose.setTitleForAllStates(localized("KClose"));
    btnEmailFeedback.setTitleForAllStates(localized("KEmailFeedback"));
}

void HoldUpVC::viewWillAppear(bool animated) {
    ParentViewController::viewWillAppear(animated);
    configureNavigationBar("", true);
    addLeftBarButton(localized("KClose"));
}

void HoldUpVC::btnEmailWithSender() {
    // Logged before the mail is tried, so the tap counts even when no mail program is there and
    // the alert comes up on this screen instead.
    Analytics::logEvent("feedbackapp_icon");
    sendContactMail(*this);
}

void HoldUpVC::btnCloseWithSender() {
    dismiss(true);
}

void HoldUpVC::leftBarButtonClickedWithSender(ui::BarButtonItem& /*sender*/) {
    dismiss(true);
}

}  // namespace zanvio
