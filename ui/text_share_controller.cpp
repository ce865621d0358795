/*
 * Shows a text with copy, mail and close buttons, each of which ends in finish with a success
 * flag. Finish dismisses the sheet first and reports to the handler afterwards. The sheet must be
 * owned by a shared_ptr, since finish takes a reference to itself.
 */
#include "ui/text_share_controller.h"

#include "ui/application.h"
#include "ui/mail_composer.h"

namespace zanvio::ui {

TextShareController::TextShareController(std::string text, const TextShareTexts& texts)
    : ViewController("TextShareController"), text_(std::move(text)) {
    modalPresentationStyle = ModalPresentationStyle::overFullScreen;
    btnClose.setKeyEquivalent(KeyEquivalent::escape);
    registerAction("copyText", [this](const auto&) { copyText(); });
    registerAction("mailText", [this](const auto&) { mailText(); });
    registerAction("close", [this](const auto&) { close(); });
    lblTitle.text.set(texts.title);
    // Reads the member, because the parameter was moved from in the initializer list.
    lblText.text.set(text_);
    btnCopy.setTitleForAllStates(texts.copy);
    btnMail.setTitleForAllStates(texts.mail);
    btnClose.setTitleForAllStates(texts.close);
}

void TextShareController::copyText() {
    finish(Application::shared().copyToClipboard(text_));
}

void TextShareController::mailText() {
    MailComposer mail;
    mail.messageBody = text_;
    finish(mail.send());
}

void TextShareController::close() {
    finish(false);
}

void TextShareController::finish(bool completed) {
    // The handler may outlive the sheet, which goes as it is dismissed.
    auto handler = completionWithItemsHandler;
    auto keep = shared_from_this();
    // Dismissing before the handler runs frees the presenter's slot, so the handler can present
    // another screen there.
    dismiss(true);
    if (handler) {
        handler(completed);
    }
}

}  // namespace zanvio::ui
