#include "support/support_mail.h"

#include "shell/app_links.h"
#include "shell/device.h"
#include "shell/extension_bundle.h"
#include "shell/localization.h"
#include "ui/mail_composer.h"

namespace zanvio {

namespace {

void sendMail(ui::ViewController& presenter, ui::MailComposer mail) {
    if (!ui::MailComposer::canSendMail()) {
        showAlert(presenter, std::string(), std::string("Device not found."), localized("COkay"));
        return;
    }
    mail.toRecipients = {AppLinks::shared().supportEmail};
    mail.send();
}

}  // namespace

std::string bugReportBody(const std::string& modelName, const std::string& systemVersion,
                          const std::optional<std::string>& version) {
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
