#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "ui/view_controller.h"

namespace zanvio::ui {

// The words the share sheet shows, in the user's language.
struct ShareSheetTexts {
    std::string title;
    std::string saveCopy;
    std::string openWith;
    std::string close;
    std::string saved;
};

// The desktop's share sheet for files: save a copy into a folder the user picks, or open the
// file with the desktop's default program for it. Never runs a shell.
class ActivityViewController : public ViewController {
public:
    // Copies are named like the items, or like the names given for them.
    ActivityViewController(std::vector<std::filesystem::path> items, const ShareSheetTexts& texts,
                           std::vector<std::filesystem::path> names = {});

    const std::vector<std::filesystem::path>& activityItems() const { return items_; }
    // Kinds of sharing the caller does not want offered; there are none of them here to hide.
    std::vector<std::string> excludedActivityTypes;

    Label lblTitle;
    Label lblFileName;
    Label lblStatus;
    Button btnSaveCopy;
    Button btnOpenWith;
    Button btnClose;

    // The folder the user chose; copies every item under a fresh name.
    void saveCopyTo(const std::string& folder);
    void openWith();

private:
    std::vector<std::filesystem::path> items_;
    std::vector<std::filesystem::path> names_;
    std::string savedText_;
};

}  // namespace zanvio::ui
