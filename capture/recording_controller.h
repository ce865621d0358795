#pragma once

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "capture/capture_view_state.h"

namespace zanvio {

class CapturePipeline;
class FileLock;
class ExportSession;
class MainQueue;
class MediaAsset;
class MovieWriter;
class RepeatingTimer;

// From the record press to the finished movie: the recording states and their guard times, the
// temporary files, the sound extraction, the voice render and the composition.
class RecordingController : public std::enable_shared_from_this<RecordingController> {
public:
    // The finished movie, or nothing when the making ended without one.
    using MakingFinished = std::function<void(std::optional<std::filesystem::path> movie)>;

    RecordingController(std::shared_ptr<CapturePipeline> pipeline, CaptureViewState& view);
    ~RecordingController();

    // Told about every ending of a making: a movie ready to show, or none.
    void setMakingFinishedHandler(MakingFinished handler) { makingFinished_ = std::move(handler); }

    // The record button.
    void btnRecordActionHandle();
    void toggleRecording();
    void beginRecording();
    void endRecording();
    void extractRecordedAudio(const std::filesystem::path& recording, const std::filesystem::path& output);
    void handleAudioExport(const std::shared_ptr<ExportSession>& session, const std::string& voiceName,
                           const std::filesystem::path& audioFile, const std::shared_ptr<const MediaAsset>& recording,
                           const std::filesystem::path& output);
    void composeMovie(const std::shared_ptr<const MediaAsset>& recording, const std::filesystem::path& output);
    void handleMovieExport(const std::shared_ptr<ExportSession>& session, const std::filesystem::path& output);
    void showResult(const std::filesystem::path& output);

    // Both always run later, on the main queue.
    void setSideControlsEnabled(bool enabled);
    void setProgressHidden(bool hidden);

    bool isCameraRecording() const { return isCameraRecording_.load(); }
    bool isRecordingAllowed() const { return isRecordingAllowed_; }
    int recordingSeconds() const { return recordingSeconds_; }
    const std::shared_ptr<MovieWriter>& videoRecording() const { return videoRecording_; }

    static constexpr const char* kRecordingFileName = "zanvio_temp.mov";
    static constexpr const char* kRecordedSoundFileName = "zanvio_audio_temp.m4a";
    // Held from the record press to the end of the making, by the app and the program alike: one
    // making at a time uses the scratch files of a user folder.
    static constexpr const char* kMakingLockFileName = "making.lock";
    static constexpr double kMakingLockWaitSeconds = 2.0;

private:
    // Ends a making before the recording starts.
    void stopBeforeRecording(const std::string& logText);
    // Takes the making lock and checks that the folders can be written; why not, when the making
    // cannot start.
    std::optional<std::string> prepareMaking(const std::filesystem::path& temporary);
    // Gives the composed movie its name in the library, then shows it.
    void claimMovie(const std::filesystem::path& output);
    void startWriter();
    void tick();
    void writerFinished(const std::optional<std::string>& error, const std::filesystem::path& recording,
                        const std::filesystem::path& output);
    void setRecordButtonSelected(bool selected);
    // Ends a making that cannot go on: overlay down, controls back, chain rebuilt, one line why.
    void returnToIdle(const std::string& reason);
    // The ending after a failed export: chain rebuilt, overlay down.
    void failureEnding();
    void finishMaking(std::optional<std::filesystem::path> movie);

    std::shared_ptr<CapturePipeline> pipeline_;
    CaptureViewState& view_;
    MakingFinished makingFinished_;
    std::atomic<bool> isCameraRecording_{false};
    bool isRecordingAllowed_ = false;
    std::shared_ptr<MovieWriter> videoRecording_;
    int recordingSeconds_ = 0;
    std::shared_ptr<RepeatingTimer> recordingTimer_;
    std::unique_ptr<FileLock> makingLock_;
    int64_t stoppedAt_ = 0;
};

}  // namespace zanvio
