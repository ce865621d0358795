/*
 * Turns the user's choices into catalogue entries and tries out the bundle files those choices
 * need. chosenSelection() comes first, since the asset checks take the colour filter it found.
 * Each asset check works out a file name and hands it to requireUsableAsset(), which tells a
 * missing file from one that is there but does not open or decode. Wrong choices throw UsageError,
 * asset problems a runtime_error naming who needs the file.
 */
#include "cli/catalogue_choices.h"

#include <filesystem>
#include <optional>
#include <stdexcept>

#include "base/os.h"
#include "capture/movie_composition.h"
#include "effects/effect_recipes.h"
#include "effects/effects_manager.h"
#include "effects/registered_classes.h"
#include "media/audio_file_reader.h"
#include "media/movie_decoder.h"
#include "media/picture_file.h"

namespace zanvio::cli {

namespace {

// Why a bundle file cannot serve as what its name says, read as far as that takes: a movie gives
// its first picture, a sound opens, a picture decodes.
std::optional<std::string> unusableAsset(const std::filesystem::path& path) {
    try {
        const std::filesystem::path extension = path.extension();
        // The extension is compared exactly, so any other spelling, such as ".MOV", is tried as a
        // picture.
        if (extension == ".mov") {
            // A movie that opens but yields no picture is reported here; one that throws is
            // reported by the catch below.
            if (!MovieDecoder(path).decodeNext()) {
                return "no picture could be decoded";
            }
        } else if (extension == ".m4a") {
            // Constructing the reader is the whole test: it is dropped at once, and a failure
            // arrives as an exception.
            AudioFileReader sound(path);
        } else {
            loadPicture(path);
        }
    } catch (const std::exception& error) {
        return error.what();
    }
    return std::nullopt;
}

// The bundle file named, which the user (a colour filter, the end card) needs, or the reason why not.
void requireUsableAsset(const std::string& user, const std::string& name) {
    const std::filesystem::path path = EffectsManager::resourcePath(name);
    std::error_code error;
    // With the error_code form a failed lookup gives false instead of throwing, so it is reported
    // as missing, with the user and the file named.
    if (!std::filesystem::exists(path, error)) {
        throw std::runtime_error(user + " needs '" + name + "', which is missing from " +
                                 OperatingSystem::resourcesDirectory().string());
    }
    if (const auto problem = unusableAsset(path)) {
        throw std::runtime_error(user + " needs '" + name + "', which cannot be used: " + *problem);
    }
}

std::string colourFilter(const FilterWrapper& filter) {
    return "colour filter " + std::to_string(filter.Id);
}

}  // namespace

void requireRecipeAssets(const FilterWrapper& filter, bool useThumbGraphics) {
    // A colour filter without a recipe has no files to check here and passes.
    if (const EffectRecipe* recipe = recipeForFilter(filter.Id)) {
        for (const std::string& name : recipe->assetNames(useThumbGraphics)) {
            requireUsableAsset(colourFilter(filter), name);
        }
    }
}

void requireFilterSound(const FilterWrapper& filter) {
    if (const auto sound = EffectsManager::soundURLForFilter(filter)) {
        // Only the file name is handed on, because requireUsableAsset() finds the path from the
        // name itself.
        requireUsableAsset(colourFilter(filter), sound->filename().string());
    }
}

void requireWatermarkPicture() {
    requireUsableAsset("the end card", kWatermarkPictureName);
}

// Checks distortion, colour filter and voice in that order, so with several wrong choices the
// first of them is the one reported. In each list the first matching entry wins, and entries
// without their payload are skipped.
EffectSelection chosenSelection(const SelectionLists& lists, const std::string& distortionClass, int64_t filterId,
                                const std::string& voiceName) {
    EffectSelection selection;
    // Being registered is not enough: the class must also have an entry in the lists, which the
    // loop below looks for.
    if (!registeredClasses().contains(distortionClass)) {
        throw UsageError("unknown distortion class '" + distortionClass + "' (see zanvio effects)");
    }
    for (const auto& entry : lists.arrDistortion) {
        if (entry->distortion && entry->distortion->className == distortionClass) {
            selection.selectedDistortion = entry;
            break;
        }
    }
    if (!selection.selectedDistortion) {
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
    // All three entries are set here and the colour filter's effect is not null, which callers
    // rely on when they dereference it untested.
    return selection;
}

}  // namespace zanvio::cli
