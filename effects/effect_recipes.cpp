/*
 * Maps a colour-filter number to the recipe for its stages and names the files that recipe opens.
 * The table is built on first use and then never changes, so the pointers handed out stay valid
 * and all callers share the same recipes. The file names must follow the same rules as the graph
 * builder, or the list would not match what is opened.
 */
#include "effects/effect_recipes.h"

#include <algorithm>

#include "effects/effects_manager.h"

namespace zanvio {
namespace {

EffectRecipe lookupRecipe(int64_t id, const char* lookup) {
    return EffectRecipe{id, lookup, std::nullopt, false};
}

EffectRecipe movieRecipe(int64_t id, std::variant<BlendMode, ChromaKeySettings> blend, const char* movieName,
                         const char* lookup = nullptr) {
    return EffectRecipe{id, lookup, OverlayStage{blend, nullptr, movieName}, false};
}

// Numbers must be unique, because the search stops at the first match.
const std::vector<EffectRecipe>& recipes() {
    static const std::vector<EffectRecipe> table = {
        lookupRecipe(2, "02_lookup.png"),
        movieRecipe(3, BlendMode::Multiply, "03_multiply"),
        lookupRecipe(4, "04_lookup.png"),
        lookupRecipe(5, "05_lookup.png"),
        movieRecipe(6, BlendMode::HardLight, "06_hardlight"),
        EffectRecipe{7, "07_lookup.png", OverlayStage{BlendMode::Screen, "07_screen.png", nullptr}, false},
        lookupRecipe(8, "08_lookup.png"),
        lookupRecipe(9, "09_lookup.png"),
        lookupRecipe(10, "10_lookup.png"),
        EffectRecipe{11, nullptr, std::nullopt, true},
        lookupRecipe(12, "12_lookup.png"),
        movieRecipe(13, BlendMode::Screen, "13_screen"),
        movieRecipe(14, BlendMode::Screen, "14_screen"),
        movieRecipe(15, ChromaKeySettings{0.4, 0.12}, "15_chromakey"),
        movieRecipe(16, BlendMode::Screen, "16_screen"),
        movieRecipe(17, BlendMode::Overlay, "17_overlay"),
        movieRecipe(18, BlendMode::Multiply, "18_multiply"),
        movieRecipe(19, BlendMode::Difference, "19_difference"),
        movieRecipe(20, BlendMode::Screen, "20_screen"),
        movieRecipe(21, ChromaKeySettings{0.5, 0.2}, "21_chromakey", "21_lookup.png"),
    };
    return table;
}

}  // namespace

// Numbers 2 to 21 each have a recipe; 1 or 22, for example, gives nullptr, which the graph builder
// answers with a brightness stage.
const EffectRecipe* recipeForFilter(int64_t filterId) {
    const auto& table = recipes();
    const auto found = std::find_if(table.begin(), table.end(), [&](const auto& recipe) { return recipe.filterId == filterId; });
    return found == table.end() ? nullptr : &*found;
}

// Filter 21 in thumbnail mode gives "21_lookup.png" and "21_chromakey_thumb.jpg"; otherwise the
// second name is "21_chromakey.mov", or its "_lq" variant on older devices. Filter 11 opens no
// files, so its list is empty.
std::vector<std::string> EffectRecipe::assetNames(bool useThumbGraphics) const {
    std::vector<std::string> names;
    if (lookup) {
        names.emplace_back(lookup);
    }
    if (overlay && overlay->picture) {
        names.emplace_back(overlay->picture);
    }
    if (overlay && overlay->movieName) {
        const std::string name = overlay->movieName;
        names.push_back(useThumbGraphics ? EffectsManager::filenameWithThumbSuffix(name + ".jpg", true)
                                         : EffectsManager::filenameWithThumbSuffix(name + ".mov", false));
    }
    return names;
}

}  // namespace zanvio
