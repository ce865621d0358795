#pragma once

#include <filesystem>
#include <functional>
#include <optional>

namespace zanvio {

// Exports a copy of a movie with the Zanvio name at half opacity near the bottom of its picture,
// as "watermarked.mp4" in the temporary folder, replacing the copy made before. The text is drawn
// at contentsScale times its size, as the screen shows it. The completion runs on the main
// queue with the copy's path, or with nothing when the file has no picture or cannot be
// exported.
void makeWatermarkedCopy(const std::filesystem::path& video, double contentsScale,
                         std::function<void(std::optional<std::filesystem::path>)> completion);

}  // namespace zanvio
