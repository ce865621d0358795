/*
 * Prints the loaded catalogue as three sections, each headed by its count: distortions, colour
 * filters and voices. Names pass through shownText() before they reach the terminal.
 */
#include <cstdio>

#include "base/shown_text.h"
#include "cli/arguments.h"
#include "cli/commands.h"
#include "effects/effects_manager.h"

namespace zanvio::cli {

int runEffects(const std::vector<std::string>& words) {
    // Built only to refuse extra words, before anything is printed.
    const Arguments arguments(words, {}, {});
    const EffectsManager& catalogue = EffectsManager::instance();

    std::printf("Distortions (%zu)\n", catalogue.distortions().size());
    for (const auto& distortion : catalogue.distortions()) {
        // The widths pad but do not cut, so a class name over 28 characters pushes the next column
        // right.
        std::printf("  %3lld  %-28s %s\n", static_cast<long long>(distortion->Id),
                    shownText(distortion->className).c_str(), shownText(distortion->name).c_str());
    }
    std::printf("Colour filters (%zu)\n", catalogue.filters().size());
    for (const auto& filter : catalogue.filters()) {
        // Empty for a colour filter without a sound, which is then listed with "none".
        const auto sound = EffectsManager::soundURLForFilter(*filter);
        std::printf("  %3lld  %-14s %-14s sound: %s\n", static_cast<long long>(filter->Id),
                    shownText(filter->name).c_str(), EffectsManager::filterIsVideoOverlay(*filter) ? "overlay video" : "-",
                    sound ? shownText(sound->filename().string()).c_str() : "none");
    }
    std::printf("Voices (%zu)\n", catalogue.audioEffects().size());
    // Voices are numbered by their place in the list, from 0, not by an id.
    int position = 0;
    for (const auto& voice : catalogue.audioEffects()) {
        std::printf("  %3d  %s\n", position++, shownText(voice->name).c_str());
    }
    return 0;
}

}  // namespace zanvio::cli
