/*
 * Connects the sheet's buttons to copying a list of files, opening them through the application,
 * or closing. Saving leaves the sheet open with a status line, while opening closes it at once.
 * Both record success in completed_, which close passes to the caller's handler after starting the
 * dismissal.
 */
#include "ui/activity_view_controller.h"

#include "base/atomic_file.h"
#include "base/log.h"
#include "base/url_text.h"
#include "ui/application.h"

namespace zanvio::ui {

ActivityViewController::ActivityViewController(std::vector<std::filesystem::path> items, const ShareSheetTexts& texts,
                                               std::vector<std::filesystem::path> names)
    : ViewController("ActivityViewController"), items_(std::move(items)), names_(std::move(names)), savedText_(texts.saved) {
    // Keeps names_ as long as items_, so one index serves both. Three items with one name get two
    // empty paths; surplus names are dropped.
    names_.resize(items_.size());
    btnClose.setKeyEquivalent(KeyEquivalent::escape);
    registerAction("btnSaveCopyWithFolder", [this](const ActionEvent& event) { saveCopyTo(event.argument); });
    registerAction("btnOpenWithWithSender", [this](const ActionEvent&) { openWith(); });
    registerAction("btnCloseWithSender", [this](const ActionEvent&) { close(); });
    lblTitle.text.set(texts.title);
    // Tests for an empty list first, because front() on an empty vector is undefined.
    lblFileName.text.set(items_.empty() ? std::string{}
                                        : (names_.front().empty() ? items_.front() : names_.front()).filename().string());
    lblStatus.hidden.set(true);
    btnSaveCopy.setTitleForAllStates(texts.saveCopy);
    btnOpenWith.setTitleForAllStates(texts.openWith);
    btnClose.setTitleForAllStates(texts.close);
    modalPresentationStyle = ModalPresentationStyle::pageSheet;
}

void ActivityViewController::saveCopyTo(const std::string& folder) {
    const std::filesystem::path target(folder);
    if (target.empty()) {
        return;
    }
    try {
        // An exception ends the loop and its text replaces the status; copies already made stay.
        // After several successes the label shows the last copy's name.
        for (size_t index = 0; index < items_.size(); ++index) {
            const auto copy = copyFileUnderFreshName(items_[index], target, names_[index]);
            lblStatus.text.set(savedText_ + " " + copy.filename().string());
        }
        // Reached only when the whole list was copied. It is not reset, so a later failed attempt
        // leaves an earlier success standing.
        completed_ = true;
    } catch (const std::exception& error) {
        lblStatus.text.set(error.what());
    }
    lblStatus.hidden.set(false);
}

void ActivityViewController::openWith() {
    for (const auto& item : items_) {
        Application::shared().openURL(fileURLText(item));
    }
    completed_ = true;
    close();
}

void ActivityViewController::close() {
    // The sheet stays alive while it closes and its handler runs.
    auto self = shared_from_this();
    dismiss(true);
    if (completionWithItemsHandler) {
        completionWithItemsHandler(completed_);
    }
}

}  // namespace zanvio::ui
