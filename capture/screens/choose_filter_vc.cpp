/*
 * Feeds the shared picker from the app-wide colour filter list. On Next the picked filter joins
 * the choices received from the screen before, and both go on to VoiceVC.
 */
#include "capture/screens/choose_filter_vc.h"

#include "base/log.h"
#include "shell/app_delegate.h"
#include "shell/localization.h"
#include "ui/bundle_image.h"

namespace zanvio {

namespace {

std::string filterName(const PhotoEffect& entry) {
    return entry.effect ? entry.effect->name : std::string();
}

}  // namespace

ChooseFilterVC::ChooseFilterVC()
    : EffectPickerVC("ChooseFilterVC", {"chooseFilterLbl", "filtersCollView", "KChooseFilter", 247.0}) {}

int ChooseFilterVC::entryCount() const {
    return static_cast<int>(sharedList(&AppDelegate::arrEffect).size());
}

void ChooseFilterVC::showCard(EffectCardCell& cell, int item, bool selected) const {
    const std::string name = filterName(*sharedList(&AppDelegate::arrEffect)[static_cast<size_t>(item)]);
    // A filter without a picture in the bundle falls back to the one named Normal, while the label
    // still shows its own name.
    cell.show(localizedFilterName(name), ui::bundleImageFile(name) ? name : "Normal", selected);
}

void ChooseFilterVC::handOn(int item) {
    const auto entry = sharedList(&AppDelegate::arrEffect).at(static_cast<size_t>(item));
    const std::string name = filterName(*entry);
    logDebug("Selected Filter Name: " + name);
    selectedFilter = name;
    selectedPhotoFilter = entry;
    // Copying the received choices keeps the distortion picked earlier; a fresh selection here
    // would lose it.
    EffectSelection handedOn = choices;
    handedOn.selectedEffect = name;
    handedOn.selectedPhotoEffect = entry;
    pushNext("VoiceVC", handedOn);
}

}  // namespace zanvio
