/*
 * Feeds the shared picker from the app-wide distortion list and begins the chain of choices. The
 * base class asks for the count, has cards filled and calls handOn on Next, which passes the entry
 * to ChooseFilterVC in a fresh EffectSelection.
 */
#include "capture/screens/choose_effect_vc.h"

#include "base/log.h"
#include "shell/app_delegate.h"
#include "shell/localization.h"

namespace zanvio {

ChooseEffectVC::ChooseEffectVC()
    : EffectPickerVC("ChooseEffectVC", {"chooseEffectLbl", "effectsCollView", "KChooseEffect", 250.0}) {}

int ChooseEffectVC::entryCount() const {
    return static_cast<int>(sharedList(&AppDelegate::arrDistortion).size());
}

void ChooseEffectVC::showCard(EffectCardCell& cell, int item, bool selected) const {
    // An entry may lack its distortion record; its name is then empty and the card gets no
    // picture.
    const auto& record = sharedList(&AppDelegate::arrDistortion)[static_cast<size_t>(item)]->distortion;
    const std::string name = record ? record->name : std::string();
    // A distortion without its picture shows none.
    cell.show(localizedDistortionName(name), name, selected);
}

void ChooseEffectVC::handOn(int item) {
    // at() throws for an index outside the list, while showCard relies on the range check in
    // cellForItem.
    const auto entry = sharedList(&AppDelegate::arrDistortion).at(static_cast<size_t>(item));
    const std::string name = entry->distortion ? entry->distortion->name : std::string();
    logDebug("Selected Effect Name: " + name);
    selectedEffect = name;
    selectedDistortion = entry;
    EffectSelection handedOn;
    handedOn.selectedDistortionFilter = entry->distortion ? std::optional(entry->distortion->className) : std::nullopt;
    handedOn.selectedDistortion = entry;
    pushNext("ChooseFilterVC", handedOn);
}

}  // namespace zanvio
