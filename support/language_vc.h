#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>

#include "ui/view_controller.h"

namespace zanvio {

// The settings' language choice: the system's language or one the app has texts in, the
// current one ticked.
class LanguageVC : public ui::ViewController {
public:
    LanguageVC();

    ZANVIO_OUTLET(ui::Label, lblTitle);
    ui::Button btnSystemLanguage;
    ui::Button btnEnglish;
    ui::Button btnGerman;
    ZANVIO_OUTLET(ui::Button, btnClose);

    // Told the language picked (none: the system's) once the sheet has gone; not told when the
    // current choice is picked again or the sheet is closed.
    std::function<void(const std::optional<std::string>& language)> didChooseLanguage;

    // The tag is the option's place in the list, from 1.
    void btnLanguageWithSender(int tag);
    void btnCloseWithSender();

protected:
    void viewDidLoad() override;

private:
    // In the order of the language options.
    std::array<ui::Button*, 3> optionButtons() { return {&btnSystemLanguage, &btnEnglish, &btnGerman}; }
};

}  // namespace zanvio
