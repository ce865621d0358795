#pragma once

#include <memory>
#include <optional>
#include <string>

#include "capture/screens/effect_picker_vc.h"

namespace zanvio {

// The distortion picker, first of the making flow.
class ChooseEffectVC : public EffectPickerVC {
public:
    ChooseEffectVC();

    // The distortion chosen with Next.
    std::optional<std::string> selectedEffect;
    std::shared_ptr<DistortionFilter> selectedDistortion;

protected:
    int entryCount() const override;
    void showCard(EffectCardCell& cell, int item, bool selected) const override;
    std::shared_ptr<EffectCardCell> makeCell() const override { return std::make_shared<ChooseEffectCollCell>(); }
    void handOn(int item) override;
};

}  // namespace zanvio
