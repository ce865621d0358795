/*
 * Builds a mailto: address from the message's fields and hands it to the application's URL opener.
 */
#include "ui/mail_composer.h"

#include "base/url_text.h"
#include "ui/application.h"

namespace zanvio::ui {

bool MailComposer::canSendMail() {
    return Application::shared().canSendMail();
}

std::string MailComposer::mailtoURL() const {
    std::string url = "mailto:";
    for (size_t i = 0; i < toRecipients.size(); ++i) {
        if (i > 0) {
            url += ',';
        }
        // The separating commas are added outside the encoding, so they stay distinct from the
        // addresses.
        url += percentEncoded(toRecipients[i], "@");
    }
    std::string query;
    if (!subject.empty()) {
        query += "subject=" + percentEncoded(subject);
    }
    if (!messageBody.empty()) {
        if (!query.empty()) {
            query += '&';
        }
        query += "body=" + percentEncoded(messageBody);
    }
    // With neither subject nor body the question mark is left out too.
    return query.empty() ? url : url + "?" + query;
}

bool MailComposer::send() const {
    return Application::shared().openURL(mailtoURL());
}

}  // namespace zanvio::ui
