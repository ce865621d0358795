#pragma once

namespace zanvio::app {

// Whether the desktop names a program for mailto: addresses in its MIME associations.
bool desktopHasMailHandler();

}  // namespace zanvio::app
