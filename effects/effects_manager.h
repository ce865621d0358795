#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "effects/catalogue_records.h"
#include "gpu/frame_graph.h"

namespace zanvio {

class EffectFilterCombo;
class StillPictureSource;

// The catalogue of distortions, colour filters and voices, read once from "Filters.plist".
class EffectsManager {
public:
    // The shared catalogue, loaded from the bundle on first call (thread-safe).
    static EffectsManager& instance();

    // Loads a catalogue file; a missing or malformed file gives empty lists and a load error.
    explicit EffectsManager(const std::filesystem::path& catalogueFile);

    // Why the catalogue file could not be read, naming it; nothing when it was.
    const std::optional<std::string>& loadError() const { return loadError_; }

    const std::vector<std::shared_ptr<Distortion>>& distortions() const { return distortions_; }
    const std::vector<std::shared_ptr<FilterWrapper>>& filters() const { return filters_; }
    const std::vector<std::shared_ptr<AudioEffect>>& audioEffects() const { return audioEffects_; }

    // The first entry with the number; the list's first entry when none has it (nothing when empty).
    std::shared_ptr<Distortion> distortionByID(int64_t id) const;
    std::shared_ptr<FilterWrapper> filterByID(int64_t id) const;
    // Exact lookups, for callers that must not be handed another effect: the first entry with the
    // number or class, nothing when none has it.
    std::shared_ptr<FilterWrapper> findFilter(int64_t id) const;
    std::shared_ptr<Distortion> findDistortionOfClass(const std::string& className) const;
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

    // Effect graphs, built on the calling thread. A movie overlay is already playing when the
    // effect is returned; missing asset files are not checked here (a log line names them).

    // The effect for a distortion and a colour filter, either of them absent; its colour stages
    // follow the filter's recipe. The crop flag reaches every overlay movie; in thumbnail mode a
    // movie's thumbnail still stands in for it.
    static std::shared_ptr<EffectFilterCombo> effectWithDistortion(const std::shared_ptr<Distortion>& distortion,
                                                                   const std::shared_ptr<FilterWrapper>& filter,
                                                                   bool cropTo43Aspect, bool useThumbGraphics);
    // Assembly: an instance of the distortion's class (none when the name names no class) feeding
    // the first of the filters, already wired among themselves; the last one is the output.
    static std::shared_ptr<EffectFilterCombo> effectWithDistortionFilters(
        const std::shared_ptr<Distortion>& distortion, const std::vector<std::shared_ptr<ImageFilter>>& filters);
    // One colour-lookup stage through a bundle lookup picture.
    static std::shared_ptr<EffectFilterCombo> effectWithDistortionLookupTexture(const std::shared_ptr<Distortion>& distortion,
                                                                                const std::string& lookupPicture);
    // One screen blend over a looping bundle movie, opened under exactly the name given.
    static std::shared_ptr<EffectFilterCombo> effectWithDistortionScreenBlendVideo(
        const std::shared_ptr<Distortion>& distortion, bool cropTo43Aspect, const std::string& movie);

private:
    std::vector<std::shared_ptr<Distortion>> distortions_;
    std::vector<std::shared_ptr<FilterWrapper>> filters_;
    std::vector<std::shared_ptr<AudioEffect>> audioEffects_;
    std::optional<std::string> loadError_;
};

}  // namespace zanvio
