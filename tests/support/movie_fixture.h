#pragma once

#include <filesystem>

#include "base/geometry.h"
#include "tests/support/temporary_folder.h"

namespace zanvio::testing {

// A short H.264 movie whose frame i shows a grey level (numberedFrameLevel) in its middle, a blue
// band over its top eighth and a red band over its bottom eighth.
void writeNumberedMovie(const std::filesystem::path& path, int frames, int framesPerSecond, ImageSize size);

int numberedFrameLevel(int index);
// The frame number a grey level of the middle shows (lossy coding moves levels a little).
int numberedFrameIndex(int level);


}  // namespace zanvio::testing
