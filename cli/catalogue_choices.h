#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <string>

#include "cli/arguments.h"
#include "effects/selection_lists.h"

namespace zanvio::cli {

// The user's choices as the making flow carries them, checked against the catalogue: a registered
// distortion class, a colour filter number the catalogue lists, a catalogue voice. Anything else
// is a UsageError naming the choice.
EffectSelection chosenSelection(const SelectionLists& lists, const std::string& distortionClass, int64_t filterId,
                                const std::string& voiceName);

// Colour filter numbers are whole numbers of any size; the catalogue says which exist.
constexpr int64_t kLowestFilterNumber = std::numeric_limits<int64_t>::lowest();
constexpr int64_t kHighestFilterNumber = std::numeric_limits<int64_t>::max();

// Throws when a bundle file the colour filter opens is missing or unusable (not a regular file,
// or not what its name says), naming it: checked before any work, so a making does not record a
// whole take first.
void requireRecipeAssets(const FilterWrapper& filter, bool useThumbGraphics);
// The same for the sound the colour filter plays, when it has one.
void requireFilterSound(const FilterWrapper& filter);
// The same for the picture of a finished movie's end card.
void requireWatermarkPicture();

}  // namespace zanvio::cli
