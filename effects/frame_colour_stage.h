#pragma once

// Colour filters worked on the CPU on decoded 4:2:0 frames, for clips without a distortion: the
// pictures of the GPU's stages without the trips to it and back.

#include <memory>
#include <optional>
#include <vector>

#include "effects/effect_recipes.h"
#include "media/yuv420.h"

namespace zanvio {

class FrameColourStage {
public:
    virtual ~FrameColourStage() = default;
    // The frame shown at a time through the stage, into a picture of the frame's size.
    virtual void apply(const Yuv420View& frame, double seconds, Yuv420Picture& into) = 0;
};

// A recipe's colour stages worked one after another on frames of one size.
class FrameColourChain {
public:
    // The chain of a recipe; nothing when one of its stages needs the GPU's graph. Throws
    // MediaError when a picture or movie of the recipe cannot be read.
    static std::optional<FrameColourChain> forRecipe(const EffectRecipe& recipe, ImageSize size, bool cropTo43Aspect);

    // The frame through every stage; valid until the next frame.
    Yuv420View apply(const Yuv420View& frame, double seconds);

private:
    std::vector<std::unique_ptr<FrameColourStage>> stages_;
    ImageSize size_;
    Yuv420Picture pictures_[2];
};

}  // namespace zanvio
