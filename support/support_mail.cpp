/*
 * Prepares mails to the support address, either blank or with a bug report filled in. Both kinds
 * pass through sendMail, which adds the recipient or, where no mail can be sent, shows the address
 * in an alert on the presenter.
 */
#include "support/support_mail.h"

#include "shell/app_links.h"
#include "shell/device.h"
#include "shell/extension_bundle.h"
#include "shell/localization.h"
#include "ui/application.h"
#include "ui/mail_composer.h"

namespace zanvio {

namespace {

// Without a mail program the user still needs the address, and a way to take it along.
void showSupportAddress(ui::ViewController& presenter) {
    const std::string address = AppLinks::shared().supportEmail;
    // The address is captured by value because the copy button may be tapped after this function
    // has returned.
    showTwoButtonAlert(
        presenter, localized("KNoMailTitle"), localized("KNoMailMessage") + "\n" + address, localized("COkay"), {},
        localized("KCopyAddress"), [address] { ui::Application::shared().copyToClipboard(address); });
}

void sendMail(ui::ViewController& presenter, ui::MailComposer mail) {
    if (!ui::MailComposer::canSendMail()) {
        showSupportAddress(presenter);
        return;
    }
    mail.toRecipients = {AppLinks::shared().supportEmail};
    mail.send();
}

}  // namespace

std::string bugReportBody(const std::string& modelName, const std::string& systemVersion,
                          const std::optional<std::string>& version) {
    // With model "A", system "B" and version "1.2" the last line reads: My phone is A & B. Zanvio
    // App Version is 1.2. A missing version leaves that place empty.
    return "Hi! I am reporting a bug. What\u2019s happening is...\n\n\n\n\n\n\n\u201CMy phone is " + modelName + " & " +
           systemVersion + ". Zanvio App Version is " + version.value_or("") + "\"";
}

void sendBugReport(ui::ViewController& presenter) {
    ui::MailComposer mail;
    mail.subject = "Report Bug";
    mail.messageBody = bugReportBody(deviceModelName(), systemVersion(), appVersion());
    sendMail(presenter, std::move(mail));
}

void sendContactMail(ui::ViewController& presenter) {
    sendMail(presenter, ui::MailComposer{});
}

}  // namespace zanvio
