#pragma once

#include "effects/selection_lists.h"
#include "shell/parent_view_controller.h"

namespace zanvio {

// A screen of the making flow (pickers, voice, capture): it holds the choices the screens before
// it handed on, in the five selection fields, and hands them to the next.
class MakingFlowScreen : public ParentViewController {
public:
    using ParentViewController::ParentViewController;

    EffectSelection choices;
};

}  // namespace zanvio
