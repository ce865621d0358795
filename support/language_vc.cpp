/*
 * Offers the languages as a sheet of three buttons, the stored choice selected, and hands a new
 * pick to didChooseLanguage. Button, tag and language option are tied together by position alone,
 * so optionButtons() and languageOptions() must keep the same order.
 */
#include "support/language_vc.h"

#include "shell/language_choice.h"
#include "shell/localization.h"

namespace zanvio {

namespace {

constexpr const char* kTick = "\u2713  ";

}  // namespace

LanguageVC::LanguageVC() : ui::ViewController("LanguageVC") {
    modalPresentationStyle = ui::ModalPresentationStyle::overFullScreen;
    const char* const names[] = {"btnSystemLanguage", "btnEnglish", "btnGerman"};
    const auto buttons = optionButtons();
    for (size_t index = 0; index < buttons.size(); ++index) {
        // Tags start at 1, so the third button gets tag 3 and btnLanguageWithSender reads
        // options[2] for it.
        buttons[index]->tag.set(static_cast<int>(index) + 1);
        registerOutlet(names[index], *buttons[index]);
    }
    registerAction("btnLanguageWithSender",
                   [this](const ui::ActionEvent& event) { btnLanguageWithSender(event.senderTag()); });
    registerAction("btnCloseWithSender", [this](const auto&) { btnCloseWithSender(); });
    btnClose.setKeyEquivalent(ui::KeyEquivalent::escape);
}

void LanguageVC::viewDidLoad() {
    lblTitle.text.set(localized("KLanguageTitle"));
    btnClose.setTitleForAllStates(localized("KClose"));
    const auto stored = storedLanguage();
    const auto& options = languageOptions();
    const auto buttons = optionButtons();
    // Stops at the shorter of the two lists; a button without an option would get no title here.
    for (size_t index = 0; index < buttons.size() && index < options.size(); ++index) {
        const std::string name = localized(options[index].nameKey);
        buttons[index]->title.set(name);
        buttons[index]->selectedTitle.set(kTick + name);
        buttons[index]->selected.set(options[index].language == stored);
    }
}

void LanguageVC::btnLanguageWithSender(int tag) {
    const auto& options = languageOptions();
    if (tag < 1 || static_cast<size_t>(tag) > options.size()) {
        return;
    }
    const auto picked = options[static_cast<size_t>(tag) - 1].language;
    // The handler may outlive the sheet, which goes as it is dismissed.
    std::function<void(const std::optional<std::string>&)> handler;
    // Picking the current choice again leaves the handler empty, so the sheet just closes. No
    // language on both sides counts as equal too.
    if (picked != storedLanguage()) {
        handler = didChooseLanguage;
    }
    // Keeps the sheet alive until this method returns, even if dismissing drops the last other
    // owner.
    auto keep = shared_from_this();
    dismiss(true);
    if (handler) {
        handler(picked);
    }
}

void LanguageVC::btnCloseWithSender() {
    dismiss(true);
}

}  // namespace zanvio
