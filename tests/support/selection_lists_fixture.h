#pragma once

#include <memory>

#include "effects/effects_manager.h"
#include "shell/app_delegate.h"
#include "ui/application.h"

namespace zanvio::testing {

// Installs an application delegate that holds the catalogue's three shared lists, as the
// application's start leaves them, without routing to a first screen.
inline std::shared_ptr<AppDelegate> installSelectionLists() {
    auto delegate = std::make_shared<AppDelegate>();
    SelectionLists lists = buildSelectionLists(EffectsManager::instance());
    delegate->arrDistortion = std::move(lists.arrDistortion);
    delegate->arrEffect = std::move(lists.arrEffect);
    delegate->arrAudio = std::move(lists.arrAudio);
    ui::Application::shared().delegate = delegate;
    return delegate;
}

}  // namespace zanvio::testing
