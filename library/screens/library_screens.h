#pragma once

namespace zanvio {

// Makes the home and playback screens known by name, with the storyboard that holds them. Idempotent.
void registerLibraryScreens();

}  // namespace zanvio
