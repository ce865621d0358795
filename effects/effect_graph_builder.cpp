// The effect-graph builders of EffectsManager.

#include <variant>

#include "base/log.h"
#include "effects/effect_filter_combo.h"
#include "effects/effect_recipes.h"
#include "effects/effects_manager.h"
#include "effects/filter_glowing_edges.h"
#include "gpu/filters/blend_filters.h"
#include "gpu/filters/brightness_filter.h"
#include "gpu/filters/colour_lookup_filter.h"
#include "gpu/picture_sources.h"
#include "media/movie_source.h"

namespace zanvio {
namespace {

// Colour stages chained one after another, with the pictures and the movie that feed them.
// Each overlay takes input 1 of its stage before the previous stage connects, which therefore
// takes the first free input, 0.
class StageChain {
public:
    void addLookup(const std::string& lookupPicture) {
        addOverPicture(std::make_shared<ColourLookupFilter>(), EffectsManager::textureNamed(lookupPicture));
    }

    void addOverPicture(const std::shared_ptr<TwoInputFilter>& stage, std::shared_ptr<StillPictureSource> picture) {
        // A missing picture was reported by name when it failed to load.
        if (picture) {
            attachStillPicture(*picture, stage);
            pictures_.push_back(std::move(picture));
        }
        // The stage joins the chain even when its picture failed to load, so the stages before and
        // after it stay connected.
        append(stage);
    }

    // The chain has room for one movie: a second call would replace the first in movie_. Both
    // builders that use it add at most one.
    void addOverMovie(const std::shared_ptr<TwoInputFilter>& stage, const std::string& movieFile, bool cropTo43Aspect) {
        movie_ = std::make_shared<MovieSource>(EffectsManager::resourcePath(movieFile));
        movie_->setLoops(true);
        movie_->setRealTimePace(true);
        movie_->setCropTo43Aspect(cropTo43Aspect);
        movie_->addTarget(stage, 1);
        // Playback starts last, once looping, pace, crop and target are set, so that the first
        // frame already meets them.
        movie_->startProcessing();
        append(stage);
    }

    // Moves the pictures and the movie into the effect, so a chain can be assembled only once. A
    // chain without stages gives the distortion alone.
    std::shared_ptr<EffectFilterCombo> assemble(const std::shared_ptr<Distortion>& distortion) {
        auto effect = EffectsManager::effectWithDistortionFilters(distortion, stages_);
        for (auto& picture : pictures_) {
            effect->cacheTexture(std::move(picture));
        }
        effect->setVideoOverlay(std::move(movie_));
        return effect;
    }

private:
    // The new stage's picture or movie must already sit on input 1 here. For filter 7,
    // "07_screen.png" holds input 1 of the screen blend, so the output of the lookup stage lands
    // on input 0 and becomes the picture blended over.
    void append(const std::shared_ptr<ImageFilter>& stage) {
        if (!stages_.empty()) {
            stages_.back()->addTarget(stage);
        }
        stages_.push_back(stage);
    }

    std::vector<std::shared_ptr<ImageFilter>> stages_;
    std::vector<std::shared_ptr<StillPictureSource>> pictures_;
    std::shared_ptr<MovieSource> movie_;
};

// The settings type chooses the filter: ChromaKeySettings makes a chroma key, a BlendMode makes a
// plain blend. Filter 15, for example, keys with threshold 0.4 and smoothing 0.12. The key colour
// is pure green for all chroma recipes, so their movies need a green background.
std::shared_ptr<TwoInputFilter> makeBlend(const std::variant<BlendMode, ChromaKeySettings>& blend) {
    if (const auto* chroma = std::get_if<ChromaKeySettings>(&blend)) {
        auto filter = std::make_shared<ChromaKeyBlendFilter>();
        filter->setThreshold(chroma->threshold);
        filter->setSmoothing(chroma->smoothing);
        filter->setKeyColour(0.0, 1.0, 0.0);
        return filter;
    }
    return std::make_shared<BlendFilter>(std::get<BlendMode>(blend));
}

// Turns a recipe into stages, lookup before overlay, so the overlay itself is not recoloured.
// Filter 21 becomes a lookup with "21_lookup.png", then a chroma key over the movie
// "21_chromakey.mov", or over the still "21_chromakey_thumb.jpg" in thumbnail mode.
std::shared_ptr<EffectFilterCombo> buildRecipe(const std::shared_ptr<Distortion>& distortion, const EffectRecipe& recipe,
                                               bool cropTo43Aspect, bool useThumbGraphics) {
    // Glowing edges stand alone: a lookup or overlay in the same recipe would be ignored.
    if (recipe.glowingEdges) {
        return EffectsManager::effectWithDistortionFilters(distortion, {std::make_shared<FilterGlowingEdges>()});
    }
    StageChain chain;
    if (recipe.lookup) {
        chain.addLookup(recipe.lookup);
    }
    if (const auto& overlay = recipe.overlay) {
        const auto blend = makeBlend(overlay->blend);
        // A still picture takes precedence over a movie and is used in both modes; only a movie
        // depends on useThumbGraphics.
        if (overlay->picture) {
            chain.addOverPicture(blend, EffectsManager::textureNamed(overlay->picture));
        } else if (useThumbGraphics) {
            chain.addOverPicture(blend, EffectsManager::textureNamed(std::string(overlay->movieName) + ".jpg", true));
        } else {
            // Older devices open the "_lq.mov" variant.
            const std::string movie = EffectsManager::filenameWithThumbSuffix(std::string(overlay->movieName) + ".mov", false);
            chain.addOverMovie(blend, movie, cropTo43Aspect);
        }
    }
    return chain.assemble(distortion);
}

// A missing record is logged as 0, the same number the effect's destructor prints for it.
ssize_t idOf(const auto& record) {
    return static_cast<ssize_t>(record ? record->Id : 0);
}

}  // namespace

// A missing filter, or one without a recipe, still gets a brightness stage, so the graph has a
// stage for frames to pass through even when there is no distortion either. The two records are
// stored after building, for the effect's accessors and its closing log line.
std::shared_ptr<EffectFilterCombo> EffectsManager::effectWithDistortion(const std::shared_ptr<Distortion>& distortion,
                                                                        const std::shared_ptr<FilterWrapper>& filter,
                                                                        bool cropTo43Aspect, bool useThumbGraphics) {
    const EffectRecipe* recipe = filter ? recipeForFilter(filter->Id) : nullptr;
    std::shared_ptr<EffectFilterCombo> effect =
        recipe ? buildRecipe(distortion, *recipe, cropTo43Aspect, useThumbGraphics)
               : effectWithDistortionFilters(distortion, {std::make_shared<BrightnessFilter>()});
    effect->setDistortion(distortion);
    effect->setFilter(filter);
    if (distortion || filter) {
        logDebug(formatString("Create Effect %zd with distortion = %zd, filter = %zd", effect->identity(), idOf(distortion), idOf(filter)));
    } else {
        logDebug("Create Effect");
    }
    return effect;
}

// Puts the distortion in front of stages that the caller has already connected to one another;
// only the link from the distortion to the first stage is made here. A distortion whose class
// gives no filter is left out, and the graph then begins at the first stage.
std::shared_ptr<EffectFilterCombo> EffectsManager::effectWithDistortionFilters(
    const std::shared_ptr<Distortion>& distortion, const std::vector<std::shared_ptr<ImageFilter>>& filters) {
    auto effect = std::make_shared<EffectFilterCombo>();
    const std::shared_ptr<ImageFilter> instance = distortion ? getGPUFilterClassInstance(*distortion) : nullptr;
    if (instance) {
        if (!filters.empty()) {
            instance->addTarget(filters.front());
        }
        effect->addFilter(instance);
    }
    for (const auto& filter : filters) {
        effect->addFilter(filter);
    }
    // Frames enter at the distortion, or else at the first stage, and leave from the last stage; a
    // distortion on its own is both ends. followFace relies on the distortion being the initial
    // filter. With neither, both ends stay unset.
    if (instance || !filters.empty()) {
        effect->setInitialFilters({instance ? instance : filters.front()});
        effect->setTerminalFilter(filters.empty() ? instance : filters.back());
    }
    return effect;
}

// The distortion is built into the graph but its record is not stored, so distortion() on the
// result is empty and the closing log line shows 0.
std::shared_ptr<EffectFilterCombo> EffectsManager::effectWithDistortionLookupTexture(
    const std::shared_ptr<Distortion>& distortion, const std::string& lookupPicture) {
    StageChain chain;
    chain.addLookup(lookupPicture);
    return chain.assemble(distortion);
}

// Opens the movie under exactly the name given, extension included; the choice of an "_lq.mov"
// variant is made only in buildRecipe. As above, no record is stored on the effect.
std::shared_ptr<EffectFilterCombo> EffectsManager::effectWithDistortionScreenBlendVideo(
    const std::shared_ptr<Distortion>& distortion, bool cropTo43Aspect, const std::string& movie) {
    StageChain chain;
    chain.addOverMovie(std::make_shared<BlendFilter>(BlendMode::Screen), movie, cropTo43Aspect);
    return chain.assemble(distortion);
}

}  // namespace zanvio
