#pragma once

#include <functional>
#include <string>

#include "ui/view_controller.h"

namespace zanvio::ui {

// The words the text share sheet shows, in the user's language.
struct TextShareTexts {
    std::string title;
    std::string copy;
    std::string mail;
    std::string close;
};

// The share sheet for a text: copy it to the clipboard or put it into a new mail.
class TextShareController : public ViewController {
public:
    TextShareController(std::string text, const TextShareTexts& texts);

    const std::string& sharedText() const { return text_; }
    // Told whether the text went somewhere, once the sheet closes.
    std::function<void(bool completed)> completionWithItemsHandler;

    ZANVIO_OUTLET(Label, lblTitle);
    ZANVIO_OUTLET(Label, lblText);
    ZANVIO_OUTLET(Button, btnCopy);
    ZANVIO_OUTLET(Button, btnMail);
    ZANVIO_OUTLET(Button, btnClose);

    void copyText();
    void mailText();
    void close();

private:
    void finish(bool completed);

    std::string text_;
};

}  // namespace zanvio::ui
