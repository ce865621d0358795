#pragma once

namespace zanvio {

// Makes the settings, information and feedback screens known by name.
void registerSupportScreens();

}  // namespace zanvio
