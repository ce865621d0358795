#pragma once

namespace zanvio {

// Makes the first-run screens known by name: the "Onboarding" storyboard's scenes and the
// screens made from their interface files.
void registerOnboardingScreens();

}  // namespace zanvio
