/*
 * Asks the tracking question again through Permissions and turns the resulting status into an
 * optional error text.
 */
#include "services/tracking_permission.h"

#include <utility>

#include "services/permissions.h"

namespace zanvio {

void presentTrackingPrivacyOptions(std::function<void(std::optional<std::string> error)> completion) {
    Permissions::shared().askAgain(Permission::tracking, [completion = std::move(completion)](PermissionStatus status) {
        switch (status) {
            case PermissionStatus::restricted:
                completion("Tracking is set by whoever administers this computer.");
                return;
            case PermissionStatus::notDetermined:
                completion("The privacy options could not be shown.");
                return;
            // A refusal is a success here too: the question was shown and answered, so there is no
            // error to report. The completion learns nothing about which answer was given.
            case PermissionStatus::denied:
            case PermissionStatus::authorized:
            case PermissionStatus::limited:
                completion(std::nullopt);
                return;
        }
    });
}

}  // namespace zanvio
