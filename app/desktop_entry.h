#pragma once

#include <vector>

#include "ui/application.h"

namespace zanvio::app {

// Writes the app's desktop entry with one desktop action per quick action, so the desktop's
// launcher offers them (`zanvio-app --shortcut TYPE`); an installed program has its own and
// writes none.
void writeDesktopEntry(const std::vector<ui::ShortcutItem>& items);

}  // namespace zanvio::app
