#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <variant>

namespace zanvio {

class ExportSession;
class MediaAsset;

// The finished movie's sound: integrated loudness in LUFS, true-peak ceiling in dBTP.
inline constexpr double kFinishedMovieLoudness = -16.0;
inline constexpr double kFinishedMovieTruePeakCeiling = -1.0;

// The end card's picture in the bundle.
inline constexpr const char* kWatermarkPictureName = "watermarkImage.png";

struct FinishedMovieInputs {
    std::shared_ptr<const MediaAsset> recording;      // the recorded picture (its sound is not used)
    std::filesystem::path voice;                      // the rendered voice
    std::optional<std::filesystem::path> filterSound;  // the colour filter's sound, when it has one
    bool voiceSelected = true;
    std::optional<std::filesystem::path> watermarkImage;  // the end card's picture, when it exists
    std::filesystem::path output;
};

// The export of a finished movie, not yet started: the recorded picture, the voice and the filter
// sound, and, when there is a watermark picture, a three-second end card on which the last frame
// fades out and the watermark fades in. A reason instead when the movie cannot be made.
std::variant<std::shared_ptr<ExportSession>, std::string> prepareFinishedMovieExport(const FinishedMovieInputs& inputs);

}  // namespace zanvio
