#pragma once

#include "shell/parent_view_controller.h"

namespace zanvio {

// The settings screen: general settings, rating, how-to-use, sharing, the disclaimer and the
// language, each behind a tagged button.
class ProfileVC : public ParentViewController {
public:
    ProfileVC();

    ZANVIO_OUTLET(ui::View, scrollView);
    ZANVIO_OUTLET(ui::Label, lblSettings);
    ZANVIO_OUTLET(ui::Label, lblGeneral);
    ZANVIO_OUTLET(ui::Label, lblRateApp);
    ZANVIO_OUTLET(ui::Label, lblShare);
    ZANVIO_OUTLET(ui::Label, lblLanguageChange);
    ZANVIO_OUTLET(ui::View, firstView);
    ZANVIO_OUTLET(ui::View, secondView);
    ui::Button btnGeneral;
    ui::Button btnRateApp;
    ui::Button btnHowToUse;
    ui::Button btnShare;
    ui::Button btnDisclaimer;
    ui::Button btnLanguage;

    void btnProfileOptionsClickedWithSender(int tag);
    void btnBack();

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    void shareApp();
    void chooseLanguage();
    // The window's screens made anew, so everything shown is in the language just picked: the
    // home screen with the settings over it.
    static void reopenInNewLanguage();
};

}  // namespace zanvio
