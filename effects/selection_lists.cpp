/*
 * Builds the lists a user picks from, with one entry per catalogue record in the catalogue's
 * order. Entries share the catalogue's records rather than copying them, and distortions and
 * colour filters also share one placeholder picture. Distortions and voices can start out
 * selected; colour filters do not.
 */
#include "effects/selection_lists.h"

#include <algorithm>
#include <cctype>
#include <mutex>

#include "base/log.h"
#include "effects/effects_manager.h"
#include "media/media_error.h"

namespace zanvio {

bool isNormalVoice(const std::string& name) {
    std::string lower = name;
    // std::tolower is undefined for negative values, so a char from a non-ASCII name has to pass
    // through unsigned char.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    return lower == "normal";
}

std::shared_ptr<const RgbaImage> filterPlaceholderImage() {
    static std::once_flag once;
    static std::shared_ptr<const RgbaImage> image;
    std::call_once(once, [] {
        const auto path = EffectsManager::resourcePath("filter_placeholder.png");
        try {
            image = std::make_shared<const RgbaImage>(loadPicture(path));
        } catch (const MediaError& error) {
            // The error ends here, so the call counts as done: a failed load is not tried again,
            // and every caller gets null.
            logWarning(std::string("Missing picture \"filter_placeholder.png\": ") + error.what());
        }
    });
    return image;
}

SelectionLists buildSelectionLists(const EffectsManager& catalogue, const ClassRegistry& classes,
                                   DistortionInstances instances) {
    SelectionLists lists;
    const auto placeholder = filterPlaceholderImage();
    for (const auto& record : catalogue.distortions()) {
        auto entry = std::make_shared<DistortionFilter>();
        entry->filteredImage = placeholder;
        if (instances == DistortionInstances::made) {
            // The cast leaves null for an object that is not an ImageFilter; the entry is listed
            // all the same.
            entry->objEffectFilter = std::dynamic_pointer_cast<ImageFilter>(classes.create(record->className));
        }
        entry->distortion = record;
        // The name is looked up first, so isKindOf is asked only about registered classes.
        entry->isSelected = classes.contains(record->className) && classes.isKindOf(record->className, "NormalEffect");
        lists.arrDistortion.push_back(std::move(entry));
    }
    for (const auto& record : catalogue.filters()) {
        auto entry = std::make_shared<PhotoEffect>();
        entry->isSelected = false;
        entry->effectedImage = placeholder;
        entry->effect = record;
        lists.arrEffect.push_back(std::move(entry));
    }
    // Voices are numbered by their place in the list, starting from 1.
    int64_t position = 1;
    for (const auto& record : catalogue.audioEffects()) {
        auto entry = std::make_shared<AudioEffectMaster>();
        entry->audio = record;
        entry->id = position++;
        entry->isSelected = isNormalVoice(record->name);
        lists.arrAudio.push_back(std::move(entry));
    }
    return lists;
}

}  // namespace zanvio
