#include "shell/platform_prompts.h"

#include <memory>
#include <vector>

#include "base/log.h"
#include "services/permission_store.h"
#include "services/permissions.h"
#include "shell/app_links.h"
#include "shell/localization.h"
#include "ui/alert_controller.h"
#include "ui/application.h"

namespace zanvio {

namespace {

// An alert over the top screen; false when there is no screen to show it on.
bool show(const std::string& titleKey, const std::string& messageKey, std::vector<ui::AlertAction> actions) {
    auto* top = ui::Application::shared().keyWindow().topMostViewController();
    if (!top) {
        return false;
    }
    auto alert = std::make_shared<ui::AlertController>(localized(titleKey), localized(messageKey));
    for (auto& action : actions) {
        alert->addAction(std::move(action));
    }
    top->present(std::move(alert), true);
    return true;
}

// A yes-or-no question; with no screen to ask on, the answer is no.
void ask(const std::string& titleKey, const std::string& messageKey, std::function<void(bool)> reply,
         const std::string& denyKey = "KDontAllow", const std::string& allowKey = "KAllow") {
    if (!show(titleKey, messageKey,
              {{localized(denyKey), ui::AlertActionStyle::cancel, [reply] { reply(false); }},
               {localized(allowKey), ui::AlertActionStyle::normal, [reply] { reply(true); }}})) {
        reply(false);
    }
}

}  // namespace

void installPlatformPrompts() {
    auto& permissions = Permissions::shared();
    permissions.setPrompt(Permission::camera, [](std::function<void(bool)> reply) {
        ask("KCameraAccessTitle", "KCameraAccessMessage", std::move(reply));
    });
    permissions.setPrompt(Permission::microphone, [](std::function<void(bool)> reply) {
        ask("KMicrophoneAccessTitle", "KMicrophoneAccessMessage", std::move(reply));
    });
    permissions.setPrompt(Permission::videosFolder, [](std::function<void(bool)> reply) {
        ask("KVideosAccessTitle", "KVideosAccessMessage", std::move(reply));
    });
    permissions.setPrompt(Permission::tracking, [](std::function<void(bool)> reply) {
        ask("KTrackingTitle", "KTrackingMessage", std::move(reply), "KTrackingDeny", "KTrackingAllow");
    });
    auto& application = ui::Application::shared();
    // The desktop has no settings page for the app: the app keeps the answers itself and lets the
    // user take back a refusal here.
    application.setSettingsOpener([] {
        show("KNoSettingsTitle", "KNoSettingsMessage",
             {{localized("KOKAY"), ui::AlertActionStyle::cancel, {}},
              {localized("KAskAgain"), ui::AlertActionStyle::normal, [] { PermissionStore::forgetRefusals(); }}});
    });
    application.setReviewPrompter([](ui::Window&) {
        logLine("Rating prompt shown");
        show("KRatingPromptTitle", "KRatingPromptMessage",
             {{localized("KRatingNotNow"), ui::AlertActionStyle::cancel, {}},
              {localized("KRatingPromptButton"), ui::AlertActionStyle::normal,
               [] { ui::Application::shared().openURL(AppLinks::shared().appStoreURL); }}});
    });
}

}  // namespace zanvio
