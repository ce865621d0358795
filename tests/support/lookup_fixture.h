#pragma once

#include <array>
#include <functional>

#include "media/picture_file.h"

namespace zanvio::testing {

// A 512x512 lookup picture (8x8 tiles of a 64-step cube) whose entry for the colour (r, g, b)
// in 0..1 is grade(r, g, b); the identity grade gives the identity lookup.
using ColourGrade = std::function<std::array<double, 3>(double r, double g, double b)>;
RgbaImage lookupPicture(const ColourGrade& grade);

}  // namespace zanvio::testing
