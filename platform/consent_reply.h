#pragma once

#include <functional>

namespace zanvio {

// The reply handed to an in-app access question. The first answer goes to answered and later ones
// are ignored; a question dropped without any answer (its dialog destroyed) calls dropped instead.
std::function<void(bool granted)> consentReply(std::function<void(bool granted)> answered,
                                               std::function<void()> dropped);

}  // namespace zanvio
