#pragma once

#include "shell/parent_view_controller.h"
#include "support/cms_vc.h"
#include "ui/controls.h"

namespace zanvio {

// General settings: mails, legal pages, the camera and microphone answers, the camera and
// microphone used, the tracking choice,
// the sound switch, the switch that makes distortions follow the face, and the version.
class GeneralVC : public ParentViewController {
public:
    GeneralVC();

    ZANVIO_OUTLET(ui::Label, lblMadeWithLove);
    ZANVIO_OUTLET(ui::View, scrollView);
    ZANVIO_OUTLET(ui::Label, lblAppVersionValue);
    ZANVIO_OUTLET(ui::ActivityIndicatorView, activityIndicatorView);
    ZANVIO_OUTLET(ui::Label, lblGeneralHeader);
    ZANVIO_OUTLET(ui::View, stackView);
    ZANVIO_OUTLET(ui::Label, lblNotifications);
    ZANVIO_OUTLET(ui::Label, lblReportBug);
    ZANVIO_OUTLET(ui::Label, lblContactUs);
    ZANVIO_OUTLET(ui::Label, lblPrivacyPolicy);
    ZANVIO_OUTLET(ui::Label, lblTermOfUse);
    ZANVIO_OUTLET(ui::Label, lblOther);
    ZANVIO_OUTLET(ui::LayoutConstraint, cnLeadingOfGeneral, 20.0);
    ZANVIO_OUTLET(ui::Switch, mySwitch);
    ZANVIO_OUTLET(ui::Button, btnGeneral);
    ZANVIO_OUTLET(ui::Label, lblSound);
    ZANVIO_OUTLET(ui::Switch, faceTrackingSwitch);
    ZANVIO_OUTLET(ui::Label, lblFollowFace);
    // What following the face costs.
    ZANVIO_OUTLET(ui::Label, lblFollowFaceSubtitle);
    ZANVIO_OUTLET(ui::View, viewPrivacy);
    ZANVIO_OUTLET(ui::Label, lblPrivacyOptions);
    ZANVIO_OUTLET(ui::Label, lblPermissions);
    ZANVIO_OUTLET(ui::Label, lblCamera);
    ZANVIO_OUTLET(ui::Label, lblCameraName);
    ZANVIO_OUTLET(ui::Label, lblMicrophone);
    ZANVIO_OUTLET(ui::Label, lblMicrophoneName);
    ui::Button btnReportBug;
    ui::Button btnContactUs;
    ui::Button btnPrivacyPolicy;
    ui::Button btnTermsOfUse;
    ui::Button btnSystemSettings;
    ui::Button btnPrivacyOptions;
    ui::Button btnNotifications;
    // Each tap goes on to the next camera or microphone there is, and keeps it.
    ui::Button btnCamera;
    ui::Button btnMicrophone;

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
    void showDevices();
    void chooseNextCamera();
    void chooseNextMicrophone();
};

}  // namespace zanvio
