#pragma once

#include <string>
#include <vector>

namespace zanvio::ui {

// A mail for the desktop's mail program: a mailto: address with recipients, subject and body,
// opened through the desktop's URL opener.
class MailComposer {
public:
    // Whether the desktop has a program for mailto: addresses.
    static bool canSendMail();

    std::vector<std::string> toRecipients;
    std::string subject;
    std::string messageBody;

    // "mailto:" with the recipients and, where set, subject and body, percent-encoded.
    std::string mailtoURL() const;
    // Hands the mail to the mail program; false when it could not be opened.
    bool send() const;
};

}  // namespace zanvio::ui
