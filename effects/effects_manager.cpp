/*
 * Loads the catalogue of distortions, colour filters and voices from a property list, and turns
 * catalogue entries into filter instances and resource files. The constructor fills the three
 * lists, which the lookups by number or class then search. The helpers that name files, load
 * pictures and create filters use none of that state, so graphs can be built without a loaded
 * catalogue.
 */
#include "effects/effects_manager.h"

#include <algorithm>
#include <array>
#include <mutex>
#include <utility>

#include "base/log.h"
#include "base/os.h"
#include "base/property_list.h"
#include "effects/registered_classes.h"
#include "gpu/picture_sources.h"
#include "media/media_error.h"
#include "media/picture_file.h"

namespace zanvio {
namespace {

// The rows cover the same numbers as the movie recipes in the recipe table. A new movie filter
// needs a row here as well, or it would have no sound and would still be offered on single-core
// devices.
struct OverlayRow {
    int64_t id;
    const char* sound;  // nullptr: the movie plays silently
};

// The colour filters drawn from a looping overlay movie, and the sound each plays.
constexpr std::array<OverlayRow, 11> kOverlayFilters = {{
    {3, "03_multiply"},
    {6, "06_hardlight"},
    {13, nullptr},
    {14, nullptr},
    {15, "15_chromakey"},
    {16, "16_screen"},
    {17, "17_overlay"},
    {18, "18_multiply"},
    {19, "19_difference"},
    {20, "20_screen"},
    {21, "21_chromakey"},
}};

const OverlayRow* overlayRow(int64_t id) {
    for (const auto& row : kOverlayFilters) {
        if (row.id == id) {
            return &row;
        }
    }
    return nullptr;
}

// Matches receives the record itself, so the list must hold no null pointers; the constructor adds
// only objects it has made.
template <class Record, class Matches>
std::shared_ptr<Record> firstWhere(const std::vector<std::shared_ptr<Record>>& list, Matches matches) {
    const auto found = std::find_if(list.begin(), list.end(), [&](const auto& record) { return matches(*record); });
    return found == list.end() ? nullptr : *found;
}

template <class Record>
std::shared_ptr<Record> firstWithId(const std::vector<std::shared_ptr<Record>>& list, int64_t id) {
    return firstWhere(list, [id](const Record& record) { return record.Id == id; });
}

// An unknown number falls back to the first record, so the result is null only for an empty list.
template <class Record>
std::shared_ptr<Record> firstWithIdOrFirst(const std::vector<std::shared_ptr<Record>>& list, int64_t id) {
    auto found = firstWithId(list, id);
    if (!found && !list.empty()) {
        found = list.front();
    }
    return found;
}

// Splits at the last dot and drops it, so callers put it back: "a.b.png" gives "a.b" and "png".
// Without a dot the extension is empty.
std::pair<std::string, std::string> splitExtension(const std::string& filename) {
    const size_t dot = filename.rfind('.');
    if (dot == std::string::npos) {
        return {filename, ""};
    }
    return {filename.substr(0, dot), filename.substr(dot + 1)};
}

// "iPhone4,1" yields 4 and gets the smaller movies, "iPhone5,1" yields 5 and does not. A missing
// or non-digit character counts as 0, hence as an old model. Names starting with neither iPhone
// nor iPod get the full movies.
bool usesLowQualityMovies(const std::string& machine) {
    if (machine.starts_with("iPhone")) {
        // Only the first character of the model number counts.
        const char digit = machine.size() > 6 ? machine[6] : '\0';
        const int model = (digit >= '0' && digit <= '9') ? digit - '0' : 0;
        return model <= 4;
    }
    return machine.starts_with("iPod");
}

}  // namespace

// Created on first use, once even when several threads ask together. The object is never deleted,
// so it can still be used while other statics are being destroyed at exit.
EffectsManager& EffectsManager::instance() {
    static std::once_flag once;
    static EffectsManager* shared = nullptr;
    std::call_once(once, [] { shared = new EffectsManager(resourcePath("Filters.plist")); });
    return *shared;
}

// A catalogue that can't be read does not throw: loadError_ holds the reason, the lists stay empty
// and the lookups return null.
EffectsManager::EffectsManager(const std::filesystem::path& catalogueFile) {
    std::string whyNot;
    const auto list = PropertyList::fromFile(catalogueFile, &whyNot);
    if (!list || !list->root().isDictionary()) {
        loadError_ = "the catalogue file " + catalogueFile.string() + " could not be read (" +
                     (list ? std::string("not a catalogue") : whyNot) + ")";
        return;
    }
    const PlistNode root = list->root();
    const PlistNode distortions = root["Distortions"];
    const PlistNode filters = root["Filters"];
    const PlistNode voices = root["SoundEffects"];
    distortions_.reserve(distortions.size());
    filters_.reserve(filters.size());
    audioEffects_.reserve(voices.size());

    // On a single core the movie filters are left out of the list, so findFilter returns null for
    // their numbers and filterByID gives the first filter instead.
    const bool multiCore = OperatingSystem::coreCount() > 1;
    for (uint32_t i = 0; i < filters.size(); ++i) {
        const PlistNode element = filters.at(i);
        auto filter = std::make_shared<FilterWrapper>();
        filter->Id = element["ID"].integer().value_or(0);
        filter->name = element["name"].string().value_or("");
        if (multiCore || !filterIsVideoOverlay(*filter)) {
            filters_.push_back(std::move(filter));
        }
    }
    for (uint32_t i = 0; i < distortions.size(); ++i) {
        const PlistNode element = distortions.at(i);
        auto distortion = std::make_shared<Distortion>();
        distortion->Id = element["ID"].integer().value_or(0);
        distortion->className = element["className"].string().value_or("");
        distortion->name = element["name"].string().value_or("");
        distortions_.push_back(std::move(distortion));
    }
    const ClassRegistry& registry = registeredClasses();
    for (uint32_t i = 0; i < voices.size(); ++i) {
        const PlistNode element = voices.at(i);
        std::shared_ptr<AudioEffect> voice;
        // A voice may name its own class. Without a name, or when the created object is not an
        // AudioEffect, a plain AudioEffect takes its place, so each entry keeps its position,
        // which audioEffectByID depends on.
        if (const auto className = element["className"].string()) {
            voice = std::dynamic_pointer_cast<AudioEffect>(registry.create(*className));
        }
        if (!voice) {
            voice = std::make_shared<AudioEffect>();
        }
        voice->name = element["name"].string().value_or("");
        audioEffects_.push_back(std::move(voice));
    }
}

std::shared_ptr<Distortion> EffectsManager::distortionByID(int64_t id) const {
    return firstWithIdOrFirst(distortions_, id);
}

std::shared_ptr<FilterWrapper> EffectsManager::filterByID(int64_t id) const {
    return firstWithIdOrFirst(filters_, id);
}

// Unlike filterByID this has no fallback, so a caller can tell that a number is not offered.
std::shared_ptr<FilterWrapper> EffectsManager::findFilter(int64_t id) const {
    return firstWithId(filters_, id);
}

std::shared_ptr<Distortion> EffectsManager::findDistortionOfClass(const std::string& className) const {
    return firstWhere(distortions_, [&](const Distortion& record) { return record.className == className; });
}

// Voices carry no number, so id is the position in the catalogue. Position 0 counts as no voice:
// with three voices, 1 and 2 return one, while 0, 3 and negative numbers return null.
std::shared_ptr<AudioEffect> EffectsManager::audioEffectByID(int64_t id) const {
    if (id <= 0 || static_cast<uint64_t>(id) >= audioEffects_.size()) {
        return nullptr;
    }
    return audioEffects_[static_cast<size_t>(id)];
}

bool EffectsManager::filterIsVideoOverlay(int64_t id) {
    return overlayRow(id) != nullptr;
}

bool EffectsManager::filterIsVideoOverlay(const FilterWrapper& filter) {
    return filterIsVideoOverlay(filter.Id);
}

// Gives nothing both for filters without an overlay movie and for silent ones such as 13. The path
// is built from the name alone, without checking that the file exists.
std::optional<std::filesystem::path> EffectsManager::soundURLForFilter(const FilterWrapper& filter) {
    const OverlayRow* row = overlayRow(filter.Id);
    if (!row || !row->sound) {
        return std::nullopt;
    }
    return resourcePath(std::string(row->sound) + ".m4a");
}

std::shared_ptr<ImageFilter> EffectsManager::getGPUFilterClassInstance(const Distortion& distortion) {
    return getGPUFilterClassInstance(distortion.className);
}

// The cast gives null when the created object is not an image filter, and the graph builder then
// leaves the distortion out.
std::shared_ptr<ImageFilter> EffectsManager::getGPUFilterClassInstance(const std::string& className) {
    return std::dynamic_pointer_cast<ImageFilter>(registeredClasses().create(className));
}

// The thumbnail suffix takes precedence and keeps the extension: "03_multiply.jpg" becomes
// "03_multiply_thumb.jpg". Without it only movies can change, "03_multiply.mov" becoming
// "03_multiply_lq.mov" on older devices.
std::string EffectsManager::filenameWithThumbSuffix(const std::string& filename, bool addThumbSuffix) {
    const auto [stem, extension] = splitExtension(filename);
    if (addThumbSuffix) {
        return stem + "_thumb." + extension;
    }
    if (!filename.ends_with("mov")) {
        return filename;
    }
    return usesLowQualityMovies(OperatingSystem::machineIdentifier()) ? stem + "_lq.mov" : filename;
}

// A picture that fails to load gives null instead of an exception, so an effect can still be built
// without it. Only MediaError is handled this way; other exceptions reach the caller. The warning
// shows the name after any suffix was added, which is the file actually looked for.
std::shared_ptr<StillPictureSource> EffectsManager::textureNamed(const std::string& filename, bool addThumbSuffix) {
    const std::string name = filenameWithThumbSuffix(filename, addThumbSuffix);
    try {
        return std::make_shared<StillPictureSource>(loadPicture(resourcePath(name)));
    } catch (const MediaError& error) {
        logWarning("Missing picture \"" + name + "\": " + error.what());
        return nullptr;
    }
}

std::filesystem::path EffectsManager::resourcePath(const std::string& filename) {
    return OperatingSystem::resourcesDirectory() / filename;
}

}  // namespace zanvio
