#pragma once

namespace zanvio {

// The questions and messages the desktop has no system dialog for, asked in the app's own
// dialogs on the top-most screen: camera, microphone and video-folder access, tracking, the rating prompt,
// and the missing system settings page.
void installPlatformPrompts();

}  // namespace zanvio
