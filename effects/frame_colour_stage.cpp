/*
 * Builds and runs a recipe's colour filter on the CPU. forRecipe turns down recipes it cannot work
 * on frames, then loads the remaining stages in drawing order. apply passes a frame through them,
 * each stage reading the picture that the one before it wrote.
 */
#include "effects/frame_colour_stage.h"

#include <string>
#include <utility>

#include "effects/effects_manager.h"
#include "effects/frame_chroma_key.h"
#include "effects/frame_colour_lookup.h"
#include "media/media_error.h"
#include "media/picture_file.h"

namespace zanvio {

std::optional<FrameColourChain> FrameColourChain::forRecipe(const EffectRecipe& recipe, ImageSize size,
                                                            bool cropTo43Aspect) {
    // Of the overlays only the chroma key over a movie shown whole is worked on frames.
    const ChromaKeySettings* key = nullptr;
    if (const auto& overlay = recipe.overlay) {
        key = std::get_if<ChromaKeySettings>(&overlay->blend);
        if (!key || !overlay->movieName || cropTo43Aspect) {
            return std::nullopt;
        }
    }
    // A recipe with neither a lookup nor a key is turned down too, so a chain that is returned has
    // at least one stage.
    if (recipe.glowingEdges || (!recipe.lookup && !key)) {
        return std::nullopt;
    }
    FrameColourChain chain;
    chain.size_ = size;
    // The lookup comes before the key, so it changes the frame's colours but not those of the
    // movie laid over them.
    if (recipe.lookup) {
        chain.stages_.push_back(std::make_unique<FrameColourLookup>(loadPicture(EffectsManager::resourcePath(recipe.lookup))));
    }
    if (key) {
        const std::string movie = EffectsManager::filenameWithThumbSuffix(std::string(recipe.overlay->movieName) + ".mov", false);
        chain.stages_.push_back(std::make_unique<FrameChromaKey>(EffectsManager::resourcePath(movie), *key, size));
    }
    return chain;
}

Yuv420View FrameColourChain::apply(const Yuv420View& frame, double seconds) {
    // The chroma key's taps and sums are made for this size alone.
    if (frame.size != size_) {
        throw MediaError("a frame of " + std::to_string(frame.size.width) + "x" + std::to_string(frame.size.height) +
                         " does not match the clip's " + std::to_string(size_.width) + "x" + std::to_string(size_.height));
    }
    Yuv420View picture = frame;
    for (size_t i = 0; i < stages_.size(); ++i) {
        // Two pictures taken in turn are enough: a stage never writes the picture it reads, and
        // the caller's frame is left untouched.
        Yuv420Picture& into = pictures_[i % 2];
        if (into.size() != size_) {
            into = Yuv420Picture(size_);
        }
        stages_[i]->apply(picture, seconds, into);
        picture = into.view();
    }
    return picture;
}

}  // namespace zanvio
