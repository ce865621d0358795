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
    ZANVIO_OUTLET(ui::Button, btnDownloadNow);
    ZANVIO_OUTLET(ui::Label, lblCheckOut);
    ZANVIO_OUTLET(ui::Button, btnClose);
    ZANVIO_OUTLET(ui::Label, lblTakePhotos);
    ZANVIO_OUTLET(ui::Label, lblPranklet);

    void btnIconWithSender();
    // The desktop has no store sheet to show the product in, so this opens the store page.
    void btnDownArrowWithSender();
    void btnCloseWithSender();

protected:
    void viewDidLoad() override;
};

}  // namespace zanvio
