#pragma once

#include <functional>
#include <optional>
#include <string>

namespace zanvio {

// The privacy options of the usage events: the tracking question asked again, whatever was
// answered before. The completion runs on the main queue, with an error text when the question
// cannot be shown or the answer is not the user's to give.
void presentTrackingPrivacyOptions(std::function<void(std::optional<std::string> error)> completion);

}  // namespace zanvio
