/*
 * Registers factories that build the library screens by name, owned by shared_ptr as their
 * weakSelf calls need.
 */
#include "library/screens/library_screens.h"

#include <memory>

#include "library/screens/home_vc.h"
#include "library/screens/photo_vc.h"
#include "ui/storyboard.h"

namespace zanvio {

void registerLibraryScreens() {
    ui::Storyboard::registerScreen("HomeVC", [] { return std::make_shared<HomeVC>(); }, "Main");
    ui::Storyboard::registerScreen("PhotoVC", [] { return std::make_shared<PhotoVC>(); });
}

}  // namespace zanvio
