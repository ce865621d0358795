#pragma once

#include <filesystem>
#include <functional>
#include <optional>

namespace zanvio {

// The text's size and the distance from the bottom of the picture to the bottom of the text, both
// in the picture's pixels (the text is drawn at contentsScale times that, for a sharp edge).
inline constexpr double kWatermarkPointSize = 22.0;
inline constexpr double kWatermarkBottomMargin = 140.0;

// Exports a copy of a movie with the Zanvio name at half opacity near the bottom of its picture,
// as "watermarked.mp4" in the temporary folder, replacing the copy made before. The text is drawn
// at contentsScale times its size, as the screen shows it. The completion runs on the main
// queue with the copy's path, or with nothing when the file has no picture or cannot be
// exported.
void makeWatermarkedCopy(const std::filesystem::path& video, double contentsScale,
                         std::function<void(std::optional<std::filesystem::path>)> completion);

}  // namespace zanvio
