/*
 * Requests a store review unless the stored version already equals the running one.
 */
#include "shell/rating_prompt.h"

#include <string>

#include "shell/device.h"
#include "shell/extension_bundle.h"
#include "shell/user_defaults.h"

namespace zanvio {

void askForRatingAfterKeepingAMovie() {
    auto& defaults = UserDefaults::standard();
    const std::string version = appVersion().value_or("unknown");
    if (defaults.stringForKey(kRatingPromptVersion) == version) {
        return;
    }
    // Stored before the request, so this version counts as asked whatever comes of it.
    defaults.set(kRatingPromptVersion, version);
    requestStoreReview();
}

}  // namespace zanvio
