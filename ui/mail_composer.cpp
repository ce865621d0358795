#include "ui/mail_composer.h"

#include <cctype>
#include <cstdio>

#include "ui/application.h"

namespace zanvio::ui {

namespace {

// Everything but the unreserved characters is escaped; in addresses '@' stays as it is.
std::string percentEncoded(const std::string& text, bool address) {
    std::string out;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) || c == '-' || c == '.' || c == '_' || c == '~' || (address && c == '@')) {
            out += c;
        } else {
            char escape[4];
            std::snprintf(escape, sizeof escape, "%%%02X", byte);
            out += escape;
        }
    }
    return out;
}

}  // namespace

bool MailComposer::canSendMail() {
    return Application::shared().canSendMail();
}

std::string MailComposer::mailtoURL() const {
    std::string url = "mailto:";
    for (size_t i = 0; i < toRecipients.size(); ++i) {
        if (i > 0) {
            url += ',';
        }
        url += percentEncoded(toRecipients[i], true);
    }
    std::string query;
    if (!subject.empty()) {
        query += "subject=" + percentEncoded(subject, false);
    }
    if (!messageBody.empty()) {
        if (!query.empty()) {
            query += '&';
        }
        query += "body=" + percentEncoded(messageBody, false);
    }
    return query.empty() ? url : url + "?" + query;
}

bool MailComposer::send() const {
    return Application::shared().openURL(mailtoURL());
}

}  // namespace zanvio::ui
