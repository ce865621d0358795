#pragma once

#include <memory>
#include <optional>
#include <string>

#include "capture/screens/effect_picker_vc.h"

namespace zanvio {

// The colour-filter picker; it received the distortion and hands both on to the voice picker.
class ChooseFilterVC : public EffectPickerVC {
public:
    ChooseFilterVC();

    // The colour filter chosen with Next.
    std::optional<std::string> selectedFilter;
    std::shared_ptr<PhotoEffect> selectedPhotoFilter;

protected:
    int entryCount() const override;
    void showCard(EffectCardCell& cell, int item, bool selected) const override;
    std::shared_ptr<EffectCardCell> makeCell() const override { return std::make_shared<ChooseFilterCollCell>(); }
    void handOn(int item) override;
};

}  // namespace zanvio
