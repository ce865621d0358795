/*
 * Makes screens by class name: registerScreen fills one shared table, and both instantiate
 * functions look a name up there and run its maker.
 */
#include "ui/storyboard.h"

#include <map>
#include <utility>

namespace zanvio::ui {

namespace {

struct Registration {
    Storyboard::Maker maker;
    std::string storyboard;
};

std::map<std::string, Registration>& registrations() {
    // Built on first use, so a registration made during static initialisation already finds the
    // table.
    static std::map<std::string, Registration> all;
    return all;
}

}  // namespace

void Storyboard::registerScreen(const std::string& className, Maker maker, const std::string& storyboard) {
    // Registering a name again replaces its maker and storyboard.
    registrations()[className] = {std::move(maker), storyboard};
}

std::shared_ptr<ViewController> Storyboard::instantiateViewController(const std::string& identifier) const {
    const auto found = registrations().find(identifier);
    // A name registered under another storyboard counts as unknown here, while instantiateFromNib
    // ignores the storyboard.
    if (found == registrations().end() || found->second.storyboard != name_) {
        return nullptr;
    }
    return found->second.maker();
}

std::shared_ptr<ViewController> instantiateFromNib(const std::string& className) {
    const auto found = registrations().find(className);
    return found == registrations().end() ? nullptr : found->second.maker();
}

}  // namespace zanvio::ui
