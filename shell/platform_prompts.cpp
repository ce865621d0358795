#include "shell/platform_prompts.h"

#include <memory>

#include "base/log.h"
#include "services/capture_permissions.h"
#include "services/photo_library.h"
#include "services/tracking_permission.h"
#include "shell/localization.h"
#include "ui/alert_controller.h"
#include "ui/application.h"

namespace zanvio {

namespace {

// A yes-or-no question; with no screen to ask on, the answer is no.
void ask(const std::string& titleKey, const std::string& messageKey, std::function<void(bool)> reply,
         const std::string& denyKey = "KDontAllow", const std::string& allowKey = "KAllow") {
    auto* top = ui::Application::shared().keyWindow().topMostViewController();
    if (!top) {
        reply(false);
        return;
    }
    auto alert = std::make_shared<ui::AlertController>(localized(titleKey), localized(messageKey));
    alert->addAction({localized(denyKey), ui::AlertActionStyle::cancel, [reply] { reply(false); }});
    alert->addAction({localized(allowKey), ui::AlertActionStyle::normal, [reply] { reply(true); }});
    top->present(std::move(alert), true);
}

void tell(const std::string& titleKey, const std::string& messageKey, const std::string& buttonKey,
          std::function<void()> handler = {}) {
    auto* top = ui::Application::shared().keyWindow().topMostViewController();
    if (!top) {
        return;
    }
    auto alert = std::make_shared<ui::AlertController>(localized(titleKey), localized(messageKey));
    alert->addAction({localized(buttonKey), ui::AlertActionStyle::normal, std::move(handler)});
    top->present(std::move(alert), true);
}

}  // namespace

void installPlatformPrompts() {
    CapturePermissions::shared().setPrompt([](MediaType type, std::function<void(bool)> reply) {
        if (type == MediaType::camera) {
            ask("KCameraAccessTitle", "KCameraAccessMessage", std::move(reply));
        } else {
            ask("KMicrophoneAccessTitle", "KMicrophoneAccessMessage", std::move(reply));
        }
    });
    PhotoLibrary::shared().setPrompt(
        [](std::function<void(bool)> reply) { ask("KVideosAccessTitle", "KVideosAccessMessage", std::move(reply)); });
    TrackingPermission::shared().setPrompt([](std::function<void(bool)> reply) {
        ask("KTrackingTitle", "KTrackingMessage", std::move(reply), "KTrackingDeny", "KTrackingAllow");
    });
    auto& application = ui::Application::shared();
    application.setSettingsOpener([] { tell("KNoSettingsTitle", "KNoSettingsMessage", "KOKAY"); });
    application.setReviewPrompter([](ui::Window&) {
        logLine("Rating prompt shown");
        tell("KRatingPromptTitle", "KRatingPromptMessage", "KRatingPromptButton");
    });
}

}  // namespace zanvio
