/*
 * Shows the promotion page and sends its buttons to the product's store page. The constructor
 * binds keys and named actions to the handlers, and viewDidLoad fills in the texts in the current
 * language. The icon and the down arrow open the same address, but only the icon also tells the
 * delegate.
 */
#include "support/check_out_app_vc.h"

#include "shell/app_links.h"
#include "shell/localization.h"
#include "ui/application.h"

namespace zanvio {

CheckOutAppVC::CheckOutAppVC() : ui::ViewController("CheckOutAppVC") {
    btnDownloadNow.setKeyEquivalent(ui::KeyEquivalent::enter);
    btnClose.setKeyEquivalent(ui::KeyEquivalent::escape);
    // Actions are registered under these strings, so renaming a method does not rename its action.
    registerAction("btnIconWithSender", [this](const auto&) { btnIconWithSender(); });
    registerAction("btnDownArrowWithSender", [this](const auto&) { btnDownArrowWithSender(); });
    registerAction("btnCloseWithSender", [this](const auto&) { btnCloseWithSender(); });
}

void CheckOutAppVC::viewDidLoad() {
    lblCheckOut.text.set(localized("KCheckout"));
    lblTakePhotos.text.set(localized("KTakeFunnyPhotos"));
    lblPranklet.text.set(localized("KPranklet"));
    btnClose.setTitleForAllStates(localized("KClose"));
    btnDownloadNow.setTitleForAllStates(localized("KDownloadNow"));
}

void CheckOutAppVC::btnIconWithSender() {
    ui::Application::shared().openURL(AppLinks::shared().prankletStoreURL);
    // The delegate is held weakly: locking keeps it alive for the call, and without one the page
    // still opens.
    if (auto listener = delegate.lock()) {
        listener->checkOutAppDidOpenStorePage();
    }
}

void CheckOutAppVC::btnDownArrowWithSender() {
    ui::Application::shared().openURL(AppLinks::shared().prankletStoreURL);
}

void CheckOutAppVC::btnCloseWithSender() {
    dismiss(true);
}

}  // namespace zanvio
