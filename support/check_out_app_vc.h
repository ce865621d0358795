#pragma once

#include <memory>

#include "ui/view_controller.h"

namespace zanvio {

class CheckOutAppVCDelegate {
public:
    virtual ~CheckOutAppVCDelegate() = default;
    // The sibling product's store page was opened from the icon.
    virtual void checkOutAppDidOpenStorePage() = 0;
};

// The page that promotes the maker's photo-booth product.
class CheckOutAppVC : public ui::ViewController {
public:
    CheckOutAppVC();

    std::weak_ptr<CheckOutAppVCDelegate> delegate;
    ui::Button btnDownloadNow;
    ui::Label lblCheckOut;
    ui::Button btnClose;
    ui::Label lblTakePhotos;
    ui::Label lblPranklet;

    void btnIconWithSender();
    // The desktop has no store sheet to show the product in, so this opens the store page.
    void btnDownArrowWithSender();
    void btnCloseWithSender();

protected:
    void viewDidLoad() override;
};

}  // namespace zanvio
