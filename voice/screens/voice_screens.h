#pragma once

namespace zanvio {

// Makes the voice picker known by name, in the storyboard "Main". Idempotent.
void registerVoiceScreens();

}  // namespace zanvio
