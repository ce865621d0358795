#pragma once

#include <memory>
#include <string>
#include <vector>

#include "effects/effects_manager.h"
#include "effects/selection_lists.h"
#include "ui/application.h"

namespace zanvio {

// The application's start: services, the first screen, the catalogue and the shared lists.
class AppDelegate : public ui::ApplicationDelegate, public std::enable_shared_from_this<AppDelegate> {
public:
    // Quick-action type of the desktop entry's action.
    static constexpr const char* kDeleteAppShortcut = "delete_app";
    EffectsManager* effectsManager = nullptr;
    std::vector<std::shared_ptr<DistortionFilter>> arrDistortion;
    std::vector<std::shared_ptr<PhotoEffect>> arrEffect;
    std::vector<std::shared_ptr<AudioEffectMaster>> arrAudio;

    bool didFinishLaunching() override;
    void applicationWillResignActive() override;
    void performActionForShortcutItem(const ui::ShortcutItem& item, const std::function<void(bool)>& completion) override;

    // Puts the onboarding or the home screen at the window's root, in a stack without a bar.
    void routeToRootScreen();
};

// The application's delegate; nothing when another kind is installed.
std::shared_ptr<AppDelegate> appDelegate();

// One of the delegate's shared lists (&AppDelegate::arrAudio, say); empty without the delegate.
template <class Entry>
const std::vector<std::shared_ptr<Entry>>& sharedList(std::vector<std::shared_ptr<Entry>> AppDelegate::*list) {
    static const std::vector<std::shared_ptr<Entry>> none;
    const auto delegate = appDelegate();
    return delegate ? (*delegate).*list : none;
}

}  // namespace zanvio
