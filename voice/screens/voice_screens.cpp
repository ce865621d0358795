/*
 * Registers a maker that builds a new VoiceVC on each call.
 */
#include "voice/screens/voice_screens.h"

#include <memory>

#include "ui/storyboard.h"
#include "voice/screens/voice_vc.h"

namespace zanvio {

void registerVoiceScreens() {
    ui::Storyboard::registerScreen("VoiceVC", [] { return std::make_shared<VoiceVC>(); }, "Main");
}

}  // namespace zanvio
