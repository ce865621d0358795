#pragma once

#include <cstdint>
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
class MediaAsset;
class MovieWriter;
class RepeatingTimer;
struct MakingExportStep;

// Where a making stopped.
enum class MakingStep { start, recording, soundExport, voiceRender, composition, naming };

struct MakingFailure {
    MakingStep step;
    std::string reason;  // in plain words, for the log and the command line
};

// How a making ended: a movie in the library, a failure, or neither (the export was cancelled).
struct MakingOutcome {
    std::optional<std::filesystem::path> movie;
    std::optional<MakingFailure> failure;
};

// One making, from the start of the recording to the finished movie: the recording with its
// timer, the temporary files, the sound extraction, the voice render and the composition. Each
// step goes on when the one before completes; every ending passes through one place that puts
// the screen back and reports the outcome. Lives on the main queue.
class RecordingController : public std::enable_shared_from_this<RecordingController> {
public:
    using Finished = std::function<void(const MakingOutcome&)>;

    // A recording is never shorter than this.
    static constexpr double kMinimumSeconds = 1.0;

    static constexpr const char* kRecordingFileName = "zanvio_temp.mov";
    static constexpr const char* kRecordedSoundFileName = "zanvio_audio_temp.m4a";
    // Held from the start to the end of a making, by the app and the program alike: one making at
    // a time uses the scratch files of a user folder.
    static constexpr const char* kMakingLockFileName = "making.lock";
    static constexpr double kMakingLockWaitSeconds = 2.0;

    RecordingController(std::shared_ptr<CapturePipeline> pipeline, CaptureViewState& view);
    ~RecordingController();

    // Told once about every making that started.
    void setFinishedHandler(Finished handler) { finished_ = std::move(handler); }

    // Starts recording now. Refused, with nothing changed, while a making runs or when the
    // folders, the audio session or the camera are not ready.
    std::optional<MakingFailure> start();
    // Ends the recording and makes the movie; before the minimum length, at that length.
    void stop();
    // Stops (as stop does) once the recording holds seconds of pictures on the camera's clock.
    void stopAt(double seconds);

    // From the start until the stop takes effect.
    bool isRecording() const { return phase_ == Phase::recording; }
    // From the start until the outcome is reported.
    bool isMaking() const { return phase_ != Phase::idle; }
    int64_t framesRecorded() const;

private:
    enum class Phase { idle, recording, finishing };
    // What the steps after the recording carry along.
    struct Making {
        std::filesystem::path recording;
        std::filesystem::path output;
        std::string voiceName;
        std::shared_ptr<const MediaAsset> recordedAsset;
        int64_t stoppedAt = 0;
    };

    std::optional<std::string> prepareMaking(const std::filesystem::path& temporary);
    std::optional<std::string> prepareRecording(const std::filesystem::path& target);
    void startWriter(const std::filesystem::path& target);
    void tick();
    void endRecording();
    void writerFinished(const std::optional<std::string>& error);
    void extractRecordedAudio();
    void renderVoice();
    void composeMovie();
    void claimMovie();
    // Goes on with next when the export completed; else the making ends.
    void exportEnded(const ExportSession& session, const MakingExportStep& step, void (RecordingController::*next)());
    void detachWriter();
    void fail(MakingStep step, const std::string& reason);
    // The one ending: overlay down, controls back, chain rebuilt, outcome reported, each once.
    void finish(const MakingOutcome& outcome);

    std::shared_ptr<CapturePipeline> pipeline_;
    CaptureViewState& view_;
    Finished finished_;
    Phase phase_ = Phase::idle;
    double startedAt_ = 0.0;
    bool stopScheduled_ = false;
    std::shared_ptr<MovieWriter> writer_;
    int recordingSeconds_ = 0;
    std::shared_ptr<RepeatingTimer> recordingTimer_;
    std::unique_ptr<FileLock> makingLock_;
    Making making_;
    Subscription cameraGone_;
};

}  // namespace zanvio
