#pragma once

#include "shell/parent_view_controller.h"

namespace zanvio {

// The settings screen: general settings, rating, how-to-use, sharing, the disclaimer and the
// language, each behind a tagged button.
class ProfileVC : public ParentViewController {
public:
    ProfileVC();

    ui::View scrollView;
    ui::Label lblSettings;
    ui::Label lblGeneral;
    ui::Label lblRateApp;
    ui::Label lblShare;
    ui::Label lblLanguageChange;
    ui::View firstView;
    ui::View secondView;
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
