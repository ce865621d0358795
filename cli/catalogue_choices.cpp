#include "cli/catalogue_choices.h"

#include <filesystem>
#include <stdexcept>

#include "base/os.h"
#include "effects/effect_recipes.h"
#include "effects/effects_manager.h"
#include "effects/registered_classes.h"

namespace zanvio::cli {

void requireRecipeAssets(const FilterWrapper& filter, bool useThumbGraphics) {
    const EffectRecipe* recipe = recipeForFilter(filter.Id);
    if (!recipe) {
        return;
    }
    for (const std::string& name : recipe->assetNames(useThumbGraphics)) {
        if (!std::filesystem::is_regular_file(EffectsManager::resourcePath(name))) {
            throw std::runtime_error("colour filter " + std::to_string(filter.Id) + " needs '" + name +
                                     "', which is missing from " + OperatingSystem::resourcesDirectory().string());
        }
    }
}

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
