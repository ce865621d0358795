#include "cli/catalogue_choices.h"

#include "effects/registered_classes.h"

namespace zanvio::cli {

EffectSelection chosenSelection(const SelectionLists& lists, const std::string& distortionClass, int64_t filterId,
                                const std::string& voiceName) {
    EffectSelection selection;
    if (!registeredClasses().contains(distortionClass)) {
        throw UsageError("unknown distortion class '" + distortionClass + "' (see zanvio effects)");
    }
    for (const auto& entry : lists.arrDistortion) {
        if (entry->distortion && entry->distortion->className == distortionClass) {
            selection.selectedDistoration = entry;
            break;
        }
    }
    if (!selection.selectedDistoration) {
        throw UsageError("the catalogue offers no distortion '" + distortionClass + "' (see zanvio effects)");
    }
    selection.selectedDistortionFilter = distortionClass;
    for (const auto& entry : lists.arrEffect) {
        if (entry->effect && entry->effect->Id == filterId) {
            selection.selectedPhotoEffect = entry;
            selection.selectedEffect = entry->effect->name;
            break;
        }
    }
    if (!selection.selectedPhotoEffect) {
        throw UsageError("no colour filter " + std::to_string(filterId) + " in the catalogue (see zanvio effects)");
    }
    for (const auto& entry : lists.arrAudio) {
        if (entry->audio && entry->audio->name == voiceName) {
            selection.selectedAudioSound = entry;
            break;
        }
    }
    if (!selection.selectedAudioSound) {
        throw UsageError("no voice '" + voiceName + "' in the catalogue (see zanvio effects)");
    }
    return selection;
}

}  // namespace zanvio::cli
