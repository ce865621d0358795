#pragma once

#include <filesystem>
#include <functional>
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
    // Runs as the sheet closes, told whether the user saved a copy or opened the file.
    std::function<void(bool completed)> completionWithItemsHandler;

    ZANVIO_OUTLET(Label, lblTitle);
    ZANVIO_OUTLET(Label, lblFileName);
    ZANVIO_OUTLET(Label, lblStatus);
    ZANVIO_OUTLET(Button, btnSaveCopy);
    ZANVIO_OUTLET(Button, btnOpenWith);
    ZANVIO_OUTLET(Button, btnClose);

    // The folder the user chose; copies every item under a fresh name.
    void saveCopyTo(const std::string& folder);
    void openWith();

private:
    void close();

    bool completed_ = false;
    std::vector<std::filesystem::path> items_;
    std::vector<std::filesystem::path> names_;
    std::string savedText_;
};

}  // namespace zanvio::ui
