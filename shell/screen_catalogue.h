#pragma once

namespace zanvio {

// Makes every screen class known by name, with the storyboard that holds it. Idempotent.
void registerApplicationScreens();

}  // namespace zanvio
