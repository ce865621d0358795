#pragma once

namespace zanvio {

// Makes the effect pickers and the capture screen known by name, in the storyboard "Main". Idempotent.
void registerCaptureScreens();

}  // namespace zanvio
