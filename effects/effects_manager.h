#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "effects/catalogue_records.h"
#include "platform/frame_graph.h"

namespace zanvio {

class StillPictureSource;

// The catalogue of distortions, colour filters and voices, read once from "Filters.plist".
class EffectsManager {
public:
    // The shared catalogue, loaded from the bundle on first call (thread-safe).
    static EffectsManager& instance();

    // Loads a catalogue file; a missing or malformed file gives empty lists.
    explicit EffectsManager(const std::filesystem::path& catalogueFile);

    const std::vector<std::shared_ptr<Distortion>>& distortions() const { return distortions_; }
    const std::vector<std::shared_ptr<FilterWrapper>>& filters() const { return filters_; }
    const std::vector<std::shared_ptr<AudioEffect>>& audioEffects() const { return audioEffects_; }

    // The first entry with the number; the list's first entry when none has it (nothing when empty).
    std::shared_ptr<Distortion> distortionByID(int64_t id) const;
    std::shared_ptr<FilterWrapper> filterByID(int64_t id) const;
    std::shared_ptr<FilterWrapper> getFilterById(int64_t id) const { return filterByID(id); }
    // The voice at position id (0-based); nothing for 0 or a position past the end.
    std::shared_ptr<AudioEffect> audioEffectByID(int64_t id) const;

    static bool filterIsVideoOverlay(const FilterWrapper& filter);
    static bool filterIsVideoOverlay(int64_t id);
    // The overlay sound played with a colour filter, when it has one.
    static std::optional<std::filesystem::path> soundURLForFilter(const FilterWrapper& filter);

    // A new instance of the record's class; nothing when the name names no filter class.
    static std::shared_ptr<ImageFilter> getGPUFilterClassInstance(const Distortion& distortion);
    static std::shared_ptr<ImageFilter> getGPUFilterClassInstance(const std::string& className);

    // The asset file to open on this device for a nominal asset name.
    static std::string filenameWithThumbSuffix(const std::string& filename, bool addThumbSuffix);
    // A still-picture source holding the bundle picture; nothing (and a log line) when it cannot
    // be read.
    static std::shared_ptr<StillPictureSource> textureNamed(const std::string& filename, bool addThumbSuffix = false);
    // Where a bundle resource lives.
    static std::filesystem::path resourcePath(const std::string& filename);

private:
    std::vector<std::shared_ptr<Distortion>> distortions_;
    std::vector<std::shared_ptr<FilterWrapper>> filters_;
    std::vector<std::shared_ptr<AudioEffect>> audioEffects_;
};

}  // namespace zanvio
