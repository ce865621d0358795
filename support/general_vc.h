#pragma once

#include "shell/parent_view_controller.h"
#include "support/cms_vc.h"
#include "ui/controls.h"

namespace zanvio {

// General settings: mails, legal pages, the camera and microphone answers, the tracking choice,
// the sound switch, the switch that makes distortions follow the face, and the version.
class GeneralVC : public ParentViewController {
public:
    GeneralVC();

    ui::Label lblMadeWithLove;
    ui::View scrollView;
    ui::Label lblAppVersionValue;
    ui::ActivityIndicatorView activityIndicatorView;
    ui::Label lblGeneralHeader;
    ui::View stackView;
    ui::Label lblNotifications;
    ui::Label lblReportBug;
    ui::Label lblContactUs;
    ui::Label lblPrivacyPolicy;
    ui::Label lblTermOfUse;
    ui::Label lblOther;
    ui::LayoutConstraint cnLeadingOfGeneral;
    ui::Switch mySwitch;
    ui::Button btnGeneral;
    ui::Label lblSound;
    ui::Switch faceTrackingSwitch;
    ui::Label lblFollowFace;
    ui::View viewPrivacy;
    ui::Label lblPrivacyOptions;
    ui::Label lblPermissions;
    ui::Button btnReportBug;
    ui::Button btnContactUs;
    ui::Button btnPrivacyPolicy;
    ui::Button btnTermsOfUse;
    ui::Button btnSystemSettings;
    ui::Button btnPrivacyOptions;
    ui::Button btnNotifications;

    void btnGeneralOptionsClickedWithSender(int tag);
    void btnSwitchValueChangeWithSender();
    void btnFaceTrackingValueChangeWithSender();
    // The long press on btnGeneral: asks before writing a test crash report.
    void doCrashWithSender();
    void btnBack();

protected:
    void viewDidLoad() override;

private:
    void showLegalPage(CMSType type);
    void presentPrivacyOptions();
};

}  // namespace zanvio
