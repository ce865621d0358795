#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "gpu/filters/blend_filters.h"

namespace zanvio {

struct ChromaKeySettings {
    double threshold;
    double smoothing;
};

// A blend of a second picture over the picture so far: a still picture in both modes, or a
// looping movie whose thumbnail still stands in for it in thumbnail mode.
struct OverlayStage {
    std::variant<BlendMode, ChromaKeySettings> blend;
    const char* picture = nullptr;    // a still, e.g. "07_screen.png"
    const char* movieName = nullptr;  // "<name>.mov", and "<name>_thumb.jpg" in thumbnail mode
};

// The colour stages after the distortion for one colour-filter number. A filter without a recipe
// passes the picture through a brightness stage at 0.
struct EffectRecipe {
    int64_t filterId = 0;
    const char* lookup = nullptr;  // a colour-lookup stage with this lookup picture comes first
    std::optional<OverlayStage> overlay;
    bool glowingEdges = false;

    // The bundle files the recipe opens on this device (a missing one is reported by name).
    std::vector<std::string> assetNames(bool useThumbGraphics) const;
};

// The recipe of a colour-filter number; nothing for the pass-through filters.
const EffectRecipe* recipeForFilter(int64_t filterId);

}  // namespace zanvio
