#pragma once

// Exports an asset or a composition into a new file on a thread of its own: a movie (H.264 and
// AAC in MPEG-4, every sound track mixed into one) or a sound (AAC in an MPEG-4 audio file).

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "media/media_asset.h"
#include "media/media_composition.h"
#include "media/video_composition.h"

namespace zanvio {

enum class ExportPreset {
    highestQuality,  // picture and sound, re-encoded at high quality
    appleM4A,        // the first sound track alone, as AAC
};

enum class ExportFileType { mpeg4, appleM4A };

enum class ExportStatus { unknown, waiting, exporting, completed, failed, cancelled };

const char* exportStatusName(ExportStatus status);

// Settings are made before exportAsynchronously and fixed from then on. The input is read when
// the export starts, so a composition may still change between creating the session and that.
// The output appears at outputURL only when the export completes: it is written under a hidden
// name beside it and renamed into place, so a failed or cancelled export leaves nothing there.
// A file already at outputURL fails the export.
class ExportSession : public std::enable_shared_from_this<ExportSession> {
public:
    // The sound as a listener gets it: stereo at 44.1 or 48 kHz, brought to an integrated loudness
    // (LUFS) with its true peak (dBTP) kept at or under a ceiling.
    struct SoundLoudness {
        double integrated;
        double truePeakCeiling;
    };

    static std::shared_ptr<ExportSession> create(std::shared_ptr<const MediaAsset> asset, ExportPreset preset);
    static std::shared_ptr<ExportSession> create(std::shared_ptr<const MediaComposition> composition,
                                                 ExportPreset preset);
    ~ExportSession();
    ExportSession(const ExportSession&) = delete;
    ExportSession& operator=(const ExportSession&) = delete;

    ExportPreset preset() const { return preset_; }
    void setOutputURL(std::filesystem::path url);
    const std::filesystem::path& outputURL() const { return outputURL_; }
    void setOutputFileType(ExportFileType type);
    ExportFileType outputFileType() const { return fileType_; }
    // The index goes before the media, so a player starts without reading the whole file. Our
    // writer always puts it there; the setting is kept for callers that ask for it.
    void setShouldOptimizeForNetworkUse(bool optimize);
    bool shouldOptimizeForNetworkUse() const { return optimizeForNetwork_; }
    void setVideoComposition(std::optional<VideoComposition> composition);
    // Nothing (the default): the sound keeps its sources' layout and level.
    void setSoundLoudness(std::optional<SoundLoudness> loudness);

    // Starts the export and returns at once. The completion runs once, on the session's own
    // thread, when the export has completed, failed or been cancelled; the session stays alive
    // until then. Throws std::logic_error when called a second time.
    void exportAsynchronously(std::function<void()> completion);
    // Stops a running export (or one not yet started) as cancelled; nothing once it has ended.
    void cancelExport();

    // Safe to read from any thread.
    ExportStatus status() const { return status_.load(std::memory_order_acquire); }
    // Why the export failed; nothing for any other ending, a cancelled one included.
    std::optional<std::string> error() const;
    // From 0 to 1 while exporting.
    float progress() const { return progress_.load(std::memory_order_relaxed); }

private:
    struct Cancelled {};

    ExportSession(std::shared_ptr<const MediaAsset> asset, std::shared_ptr<const MediaComposition> composition,
                  ExportPreset preset);

    void requireNotStarted() const;
    void run(std::function<void()> completion, std::shared_ptr<const MediaComposition> composition,
             std::optional<VideoComposition> video);
    void exportComposition(const MediaComposition& composition, const std::optional<VideoComposition>& video);
    void checkOutput() const;
    void finish(ExportStatus status, std::optional<std::string> error);

    std::shared_ptr<const MediaAsset> asset_;
    std::shared_ptr<const MediaComposition> composition_;
    ExportPreset preset_;
    ExportFileType fileType_ = ExportFileType::mpeg4;
    std::filesystem::path outputURL_;
    bool optimizeForNetwork_ = false;
    std::optional<VideoComposition> videoComposition_;
    std::optional<SoundLoudness> soundLoudness_;

    std::atomic<ExportStatus> status_{ExportStatus::unknown};
    std::atomic<bool> started_{false};
    std::atomic<bool> cancelRequested_{false};
    std::atomic<float> progress_{0.0f};
    mutable std::mutex errorMutex_;
    std::optional<std::string> error_;
    std::thread worker_;
};

}  // namespace zanvio
