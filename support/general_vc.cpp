/*
 * Runs the settings screen: support mail, legal pages, privacy options, sound and face-tracking
 * switches, and the choice of camera and microphone. The constructor numbers the option buttons,
 * and one click handler turns those numbers back into actions. viewDidLoad fills in the texts and
 * reads the switches from the user defaults, while the device names come from the camera and
 * microphone defaults in force. A change is stored at once and then shown on its control.
 */
#include "support/general_vc.h"

#include <algorithm>

#include "base/log.h"
#include "camera/camera_device.h"
#include "camera/camera_sound.h"
#include "camera/capture_devices.h"
#include "base/main_queue.h"
#include "services/crash_reporter.h"
#include "services/tracking_permission.h"
#include "shell/device.h"
#include "shell/extension_bundle.h"
#include "shell/localization.h"
#include "shell/user_defaults.h"
#include "support/support_mail.h"
#include "ui/alert_controller.h"
#include "ui/application.h"
#include "ui/attributed_string.h"
#include "ui/navigation_controller.h"
#include "ui/storyboard.h"

namespace zanvio {

namespace {

// The heart of the icon font in the made-with-love line.
constexpr const char* kHeartGlyph = "\U001002B5";

Color systemRed() {
    return {1.0, 59.0 / 255.0, 48.0 / 255.0, 1.0};
}

// Turns a stored setting over and shows the new state on its switch.
void toggleSetting(const char* key, ui::Switch& control) {
    // The stored value decides the new state, not the switch. An absent key reads as false, so the
    // first toggle stores true; setting the switch afterwards keeps it in step with the store.
    auto& defaults = UserDefaults::standard();
    const bool enabled = !defaults.boolForKey(key);
    defaults.set(key, enabled);
    control.isOn.set(enabled);
}

// The name a device goes by in the language shown (its own name for real devices), or its id
// when it is not there now.
std::string deviceName(const std::vector<CaptureDeviceEntry>& devices, const std::string& id) {
    static const std::pair<const char*, const char*> kOurNames[] = {{"pipewire", "KDefaultCamera"},
                                                                     {"demo", "KDemoCamera"},
                                                                     {"default", "KDefaultMicrophone"},
                                                                     {"none", "KNoMicrophoneChoice"}};
    // These ids are compared whole and before the list is searched: "demo" always gets its
    // translated name, while "pipewire:NODE" does not match "pipewire" and is looked up among the
    // devices.
    for (const auto& [ours, key] : kOurNames) {
        if (id == ours) {
            return localized(key);
        }
    }
    const auto found = std::find_if(devices.begin(), devices.end(), [&](const auto& device) { return device.id == id; });
    return found == devices.end() ? id : found->name;
}

// The device after the current one, round the list.
const CaptureDeviceEntry& nextDevice(const std::vector<CaptureDeviceEntry>& devices, const std::string& current) {
    // With devices a, b and c, a current b gives c, while c or an id no longer listed gives a. The
    // list must hold at least one entry, and the result refers into it, so the caller has to keep
    // the list alive.
    const auto found = std::find_if(devices.begin(), devices.end(), [&](const auto& device) { return device.id == current; });
    return found == devices.end() || found + 1 == devices.end() ? devices.front() : *(found + 1);
}

}  // namespace

GeneralVC::GeneralVC() : ParentViewController("GeneralVC") {
    // The order here is a contract with btnGeneralOptionsClickedWithSender: tags count up from 3,
    // so btnReportBug gets 3, btnSystemSettings 7 and btnMicrophone 11. An entry inserted in the
    // middle shifts the tags after it and needs the switch cases changed to match; a new one at
    // the end gets 12.
    const std::pair<const char*, ui::Button*> options[] = {
        {"btnReportBug", &btnReportBug},           {"btnContactUs", &btnContactUs},
        {"btnPrivacyPolicy", &btnPrivacyPolicy},   {"btnTermsOfUse", &btnTermsOfUse},
        {"btnSystemSettings", &btnSystemSettings}, {"btnPrivacyOptions", &btnPrivacyOptions},
        {"btnNotifications", &btnNotifications},   {"btnCamera", &btnCamera},
        {"btnMicrophone", &btnMicrophone}};
    int tag = 3;
    for (const auto& [name, button] : options) {
        button->tag.set(tag++);
        registerOutlet(name, *button);
    }
    registerAction("btnGeneralOptionsClickedWithSender",
                   [this](const ui::ActionEvent& event) { btnGeneralOptionsClickedWithSender(event.senderTag()); });
    registerAction("btnSwitchValueChangeWithSender", [this](const auto&) { btnSwitchValueChangeWithSender(); });
    registerAction("btnFaceTrackingValueChangeWithSender",
                   [this](const auto&) { btnFaceTrackingValueChangeWithSender(); });
    registerAction("doCrashWithSender", [this](const auto&) { doCrashWithSender(); });
    registerAction("btnBack", [this](const auto&) { btnBack(); });
}

void GeneralVC::viewDidLoad() {
    ParentViewController::viewDidLoad();
    lblGeneralHeader.text.set(localized("KGeneralHeader"));
    lblNotifications.text.set(localized("KNotifications"));
    lblReportBug.text.set(localized("KReportBug"));
    lblContactUs.text.set(localized("KContactUs"));
    lblPrivacyPolicy.text.set(localized("KPrivacyPolicy"));
    lblTermOfUse.text.set(localized("KTermsOfUse"));
    lblOther.text.set(localized("KOther"));
    lblSound.text.set(localized("KSound"));
    lblFollowFace.text.set(localized("KFollowFace"));
    lblFollowFaceSubtitle.text.set(localized("KFollowFaceSubtitle"));
    lblPrivacyOptions.text.set(localized("KPrivacyOptions"));
    lblPermissions.text.set(localized("KPermissions"));
    lblAppVersionValue.text.set(localized("KVersion") + " " + appVersion().value_or(""));
    const std::string madeWithLove = localized("KMadeWithLove");
    ui::AttributedString styled(madeWithLove);
    ui::TextStyle heart;
    heart.color = systemRed();
    // Only the first heart in the translated line turns red. The same string is set both plain and
    // as markup.
    styled.styleFirstOccurrence(kHeartGlyph, heart);
    lblMadeWithLove.text.set(madeWithLove);
    lblMadeWithLove.richText.set(styled.markup());
    mySwitch.isOn.set(UserDefaults::standard().boolForKey(kIsSoundEnable));
    faceTrackingSwitch.isOn.set(UserDefaults::standard().boolForKey(kIsFaceTrackingEnable));
    lblCamera.text.set(localized("KCamera"));
    lblMicrophone.text.set(localized("KMicrophone"));
    showDevices();
    stackView.borderWidth.set(1.0);
    stackView.borderColor.set(Color::named("AppBorder"));
}

void GeneralVC::btnGeneralOptionsClickedWithSender(int tag) {
    switch (tag) {
        case 3: sendBugReport(*this); break;
        case 4: sendContactMail(*this); break;
        case 5: showLegalPage(CMSType::privacyPolicy); break;
        case 6: showLegalPage(CMSType::termsOfUse); break;
        case 7:
            // Queued instead of called directly, so that the click handler returns before the
            // settings are opened.
            MainQueue::shared().async([] { ui::Application::shared().openURL(ui::Application::openSettingsURLString); });
            break;
        case 8: presentPrivacyOptions(); break;
        case 9: logDebug("Notifications"); break;
        case 10: chooseNextCamera(); break;
        case 11: chooseNextMicrophone(); break;
        default: break;
    }
}

// Asks for the device lists afresh and shows the defaults in force, which need not have been
// stored in the user defaults.
void GeneralVC::showDevices() {
    lblCameraName.text.set(deviceName(availableCameras(), CameraDevice::defaultDeviceName()));
    lblMicrophoneName.text.set(deviceName(availableMicrophones(), defaultMicrophoneName()));
}

void GeneralVC::chooseNextCamera() {
    // The list needs a name of its own because next refers into it, and it serves again to find
    // the label's text.
    const auto cameras = availableCameras();
    const auto& next = nextDevice(cameras, CameraDevice::defaultDeviceName());
    // The first call changes the camera default of the running program, the second keeps the
    // choice for later launches.
    CameraDevice::setDefaultDeviceName(next.id);
    UserDefaults::standard().set(kCameraName, next.id);
    lblCameraName.text.set(deviceName(cameras, next.id));
}

// Steps through the microphones as chooseNextCamera does through the cameras, going back to the
// first after the last.
void GeneralVC::chooseNextMicrophone() {
    const auto microphones = availableMicrophones();
    const auto& next = nextDevice(microphones, defaultMicrophoneName());
    setDefaultMicrophoneName(next.id);
    UserDefaults::standard().set(kMicrophoneName, next.id);
    lblMicrophoneName.text.set(deviceName(microphones, next.id));
}

void GeneralVC::showLegalPage(CMSType type) {
    auto page = ui::instantiateFromNib<CMSVC>("CMSVC");
    if (!page) {
        return;
    }
    // Has to come before the page is presented, because its viewDidLoad reads the type to pick the
    // address.
    page->cmsType = type;
    // The page gets a navigation controller of its own, whose bar carries its title and Close
    // button.
    present(std::make_shared<ui::NavigationController>(page), true);
}

void GeneralVC::presentPrivacyOptions() {
    // The answer may come after this screen is gone, so the callback holds it weakly and then does
    // nothing. Without an error there is nothing to show either; otherwise the error text becomes
    // the alert's title.
    const auto weak = weakSelf<GeneralVC>();
    presentTrackingPrivacyOptions([weak](std::optional<std::string> error) {
        auto screen = weak.lock();
        if (!screen || !error) {
            return;
        }
        auto alert = std::make_shared<ui::AlertController>(*error, localized("KTryAgainLater"));
        alert->addAction({localized("KOKAY"), ui::AlertActionStyle::cancel, {}});
        screen->present(std::move(alert), true);
    });
}

void GeneralVC::btnSwitchValueChangeWithSender() {
    toggleSetting(kIsSoundEnable, mySwitch);
}

void GeneralVC::btnFaceTrackingValueChangeWithSender() {
    toggleSetting(kIsFaceTrackingEnable, faceTrackingSwitch);
}

void GeneralVC::doCrashWithSender() {
    // The report is recorded only after a yes, and its path is logged only if there is one; a no
    // has an empty handler.
    showTwoButtonAlert(
        *this, std::nullopt, std::string("Make Crash On ") + CrashReporter::kServiceName, localized("KYes"),
        [] {
            if (auto report = CrashReporter::recordTestReport()) {
                logLine("Test crash report: " + report->string());
            }
        },
        localized("KNo"), {});
}

void GeneralVC::btnBack() {
    goBack(true);
}

}  // namespace zanvio
