/*
 * Takes one movie at a time from the start of recording to a file with its own name. start claims
 * the making lock, checks the folders and connects a writer to camera and graph; stop, directly or
 * through stopAt, ends the take. The writer's end then leads to the recorded sound, the rendered
 * voice, the composition and the naming, each step starting the next. The writer and both exports
 * report through the main queue with weak pointers, so a late answer does not keep the controller
 * alive. phase_ guards against overlapping takes, and success, failure and cancellation of a
 * started take all meet in finish, which resets the shared state.
 */
#include "capture/recording_controller.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <vector>

#include "audio/audio_session.h"
#include "base/atomic_file.h"
#include "base/file_lock.h"
#include "base/log.h"
#include "base/main_queue.h"
#include "base/os.h"
#include "camera/camera_source.h"
#include "capture/capture_pipeline.h"
#include "capture/movie_composition.h"
#include "effects/effect_filter_combo.h"
#include "library/video_library.h"
#include "media/audio_file_writer.h"
#include "media/export_session.h"
#include "media/media_asset.h"
#include "media/media_error.h"
#include "media/movie_writer.h"
#include "voice/voice_changer.h"

namespace zanvio {
namespace fs = std::filesystem;

// An export of the making: the lines its end is reported with, and what a failure says.
struct MakingExportStep {
    MakingStep step;
    // Logged whenever the session carries an error, whatever its status, ahead of the line for the
    // status itself.
    const char* mixeup;
    const char* success;
    const char* failed;
    const char* cancelled;
    const char* unknown;
    // The opening of the reason in the MakingFailure that finish reports; the texts above go only
    // to the log.
    const char* failure;
};

constexpr MakingExportStep kSoundExport{MakingStep::soundExport,
                                  "assetAudioExport: Video mixeup error ::: ",
                                  "assetAudioExport: Success",
                                  "assetAudioExport: Failed ",
                                  "assetAudioExport: Cancelled ",
                                  "assetAudioExport: unknown",
                                  "the sound could not be taken from the recording: "};
constexpr MakingExportStep kMovieExport{MakingStep::composition,
                                  "AssetExport: Video mixeup error ::: ",
                                  "AssetExport: Success",
                                  "assetExport: Failed ",
                                  "AssetExport: Cancelled ",
                                  "assetExport: unknown",
                                  "the movie could not be composed: "};

namespace {

// A lookup that fails counts as no picture, and the movie is then made without an end card.
std::optional<fs::path> watermarkPicture() {
    const fs::path picture = OperatingSystem::resourcesDirectory() / kWatermarkPictureName;
    std::error_code error;
    return fs::exists(picture, error) ? std::optional<fs::path>(picture) : std::nullopt;
}

// Whether the recording carries sound to take: a microphone that delivered nothing before the
// first picture or the stop leaves no sound track, or an empty one.
bool holdsSound(const MediaAsset& recording) {
    // One track with a positive length is enough; with no tracks at all the answer is false.
    const auto tracks = recording.tracks(MediaType::audio);
    return std::any_of(tracks.begin(), tracks.end(),
                       [](const AssetTrack& track) { return track.timeRange.duration.value > 0; });
}

// Silence as long as the recording, in place of the sound it lacks. Throws MediaError.
void writeSilence(const fs::path& file, MediaTime length) {
    constexpr int kRate = 44100;
    AudioFileWriter writer(file, AudioFileSettings{AudioCodec::aac, kRate, 1, 0});
    const std::vector<float> second(kRate, 0.0f);
    const float* const planes[] = {second.data()};
    // One block of zeros is reused for each second. A length of 2.5 s is 110250 samples, written
    // as 44100, 44100 and 22050; a zero length writes none.
    for (auto left = std::llround(length.seconds() * kRate); left > 0; left -= kRate) {
        writer.write(planes, static_cast<uint32_t>(std::min<long long>(left, kRate)));
    }
    writer.finish();
}

}  // namespace

RecordingController::RecordingController(std::shared_ptr<CapturePipeline> pipeline, CaptureViewState& view)
    : pipeline_(std::move(pipeline)), view_(view) {
    // A camera that went away ends the take at its last frame; the movie is made from that.
    cameraGone_ = view_.notice.watch([this](CaptureNotice notice) {
        // The watch captures this because weak_from_this is still empty inside a constructor, so
        // the watch kept in cameraGone_ must not outlive the controller. Outside a recording, stop
        // ignores the notice.
        if (notice == CaptureNotice::cameraDisconnected) {
            stop();
        }
    });
}

RecordingController::~RecordingController() {
    // The timer's callback holds a weak pointer and could not reach a dead controller, but the
    // repeating timer would otherwise be left scheduled.
    if (recordingTimer_) {
        recordingTimer_->invalidate();
    }
}

int64_t RecordingController::framesRecorded() const {
    // The writer exists only from startWriter to detachWriter, so the count falls back to zero
    // once the take has been written.
    return writer_ ? writer_->framesWritten() : 0;
}

// Returns nothing when recording has begun. A refusal is returned to the caller directly and is
// not sent to finished_.
std::optional<MakingFailure> RecordingController::start() {
    // Answered without refuse, which would drop the lock that the running making still holds.
    if (phase_ != Phase::idle) {
        return MakingFailure{MakingStep::start, "a movie is being made"};
    }
    const auto refuse = [this](const std::string& reason) {
        makingLock_.reset();
        logError(reason);
        return MakingFailure{MakingStep::start, reason};
    };
    const auto temporary = OperatingSystem::temporaryDirectory();
    if (!temporary) {
        return refuse("Error preparing for recording: cannot create the folder " +
                      (OperatingSystem::environment().home / "tmp").string());
    }
    // The lock comes before prepareRecording deletes the old recording, which could belong to
    // another making in progress.
    if (const auto problem = prepareMaking(*temporary)) {
        return refuse("Error preparing for recording: " + *problem);
    }
    const fs::path target = *temporary / kRecordingFileName;
    if (const auto problem = prepareRecording(target)) {
        return refuse(*problem);
    }
    making_ = Making{};
    making_.recording = target;
    startWriter(target);
    return std::nullopt;
}

std::optional<std::string> RecordingController::prepareMaking(const fs::path& temporary) {
    // The intermediate files have fixed names in this folder, so two makings at once would
    // overwrite each other. The lock stays in makingLock_ until a refusal or finish lets it go.
    const fs::path lock = temporary / kMakingLockFileName;
    FileLock::Refusal refusal;
    makingLock_ = FileLock::acquire(lock, kMakingLockWaitSeconds, &refusal);
    if (!makingLock_) {
        return refusal.heldElsewhere ? "another recording is being made"
                                     : "cannot lock " + lock.string() + ": " + refusal.reason;
    }
    const auto documents = OperatingSystem::documentsDirectory();
    if (!documents) {
        return "cannot create the folder " + (OperatingSystem::environment().home / "Documents").string();
    }
    // The temporary folder takes the working files and the documents folder the movie. Testing
    // both now reports an unwritable one before the take instead of after it.
    for (const fs::path& folder : {*documents, temporary}) {
        if (auto problem = OperatingSystem::folderWriteProblem(folder)) {
            return problem;
        }
    }
    return std::nullopt;
}

// The old recording gone, the audio session set, a place to record from and into.
std::optional<std::string> RecordingController::prepareRecording(const fs::path& target) {
    std::error_code error;
    if (fs::exists(target, error) && !fs::remove(target, error)) {
        return "Error preparing for recording: " + error.message();
    }
    std::string sessionError;
    if (!AudioSession::sharedInstance().setCategory(AudioSession::Category::playAndRecord,
                                                    AudioSession::allowBluetooth | AudioSession::defaultToSpeaker,
                                                    &sessionError)) {
        return "Error preparing for recording: " + sessionError;
    }
    // startWriter uses the container size and the camera without checking them, so both must be
    // present before it is called.
    if (!pipeline_->gpuVideoContainerSize()) {
        return std::string("GPU Video Container View is nil");
    }
    if (!pipeline_->gpuVideoCamera()) {
        return std::string("GPU Video Camera is nil");
    }
    return std::nullopt;
}

void RecordingController::startWriter(const fs::path& target) {
    view_.sideControlsEnabled.set(false);
    pipeline_->releaseCustomVideoCamera();
    // The container's size in points is the movie's size in pixels.
    const SizeF container = *pipeline_->gpuVideoContainerSize();
    // The cast drops fractions: a container 375.5 points wide gives a movie 375 pixels wide.
    const ImageSize size{static_cast<int>(container.width), static_cast<int>(container.height)};
    pipeline_->setCurrentOutputSize(size);
    writer_ = std::make_shared<MovieWriter>(target, size);
    pipeline_->gpuVideoCamera()->setAudioEncodingTarget(writer_);
    writer_->setShouldPassthroughAudio(true);
    if (const auto& graph = pipeline_->recordingGraph()) {
        graph->addTarget(writer_);
    }
    // Sound and picture are both connected by now, so neither input is still missing when the
    // writer starts.
    writer_->startRecording();
    phase_ = Phase::recording;
    // stop measures the minimum length from this moment, on the same main queue clock.
    startedAt_ = MainQueue::shared().now();
    stopScheduled_ = false;

    view_.recordButtonSelected.set(true);
    view_.timerVisible.set(true);
    view_.backButtonHidden.set(true);
    view_.flipButtonHidden.set(true);
    recordingSeconds_ = 0;
    view_.timerText.set("00:00");
    std::weak_ptr<RecordingController> weak = weak_from_this();
    recordingTimer_ = MainQueue::shared().scheduleRepeating(1.0, [weak] {
        if (auto controller = weak.lock()) {
            controller->tick();
        }
    });
}

void RecordingController::tick() {
    // Counts timer firings, not elapsed time; the 75th shows as 01:15.
    ++recordingSeconds_;
    view_.timerText.set(formatString("%02d:%02d", recordingSeconds_ / 60, recordingSeconds_ % 60));
}

// Ends the take now, or once the minimum length is reached. During that wait the phase is still
// recording, so stopScheduled_ is what makes further stops do nothing.
void RecordingController::stop() {
    if (phase_ != Phase::recording || stopScheduled_) {
        return;
    }
    const double recorded = MainQueue::shared().now() - startedAt_;
    if (recorded < kMinimumSeconds) {
        stopScheduled_ = true;
        // If the minimum were 3 s, a stop after 1.2 s would wait another 1.8 s. The delayed call
        // goes to endRecording because stop would return at once on stopScheduled_.
        MainQueue::shared().asyncAfter(kMinimumSeconds - recorded, weak_from_this(),
                                       [](RecordingController& controller) { controller.endRecording(); });
        return;
    }
    endRecording();
}

void RecordingController::stopAt(double seconds) {
    if (phase_ != Phase::recording) {
        return;
    }
    std::weak_ptr<RecordingController> weak = weak_from_this();
    // The limit is counted by the writer in recorded time, not by the timer. Its answer is posted
    // to the main queue and goes through stop, so it has no effect when the take has already been
    // stopped.
    writer_->whenRecorded(seconds, [weak] {
        MainQueue::shared().async(weak, [](RecordingController& controller) { controller.stop(); });
    });
}

void RecordingController::endRecording() {
    logDebug(formatString("Recording stopped after %.2f s", MainQueue::shared().now() - startedAt_));
    // From here until finish, start refuses and stop does nothing, so the steps below run once for
    // each take.
    phase_ = Phase::finishing;
    if (recordingTimer_) {
        recordingTimer_->invalidate();
        recordingTimer_.reset();
    }
    view_.timerText.set("00:00");
    view_.timerVisible.set(false);
    view_.backButtonHidden.set(false);
    view_.flipButtonHidden.set(false);
    view_.recordButtonSelected.set(false);
    view_.progressHidden.set(false);
    // Stays off through all the making; finish turns it on again, whatever the outcome.
    view_.viewInteractionEnabled.set(false);
    pipeline_->setCaptureActive(false);

    const auto documents = OperatingSystem::documentsDirectory();
    if (!documents) {
        fail(MakingStep::recording, "no documents directory");
        return;
    }
    // Composed under a hidden name, then given its own name once it is whole.
    making_.output = *documents / kUnclaimedMovieFileName;
    // Taken at the stop and handed to the naming later, so the time spent rendering and exporting
    // does not shift it.
    making_.stoppedAt = static_cast<int64_t>(std::time(nullptr));
    std::weak_ptr<RecordingController> weak = weak_from_this();
    writer_->finishRecording([weak](std::optional<std::string> error) {
        MainQueue::shared().async(weak, [error](RecordingController& controller) { controller.writerFinished(error); });
    });
}

void RecordingController::writerFinished(const std::optional<std::string>& error) {
    // Done before the error is looked at, so graph and camera stop feeding the writer in both
    // cases and the recording is read only after that.
    detachWriter();
    if (error) {
        fail(MakingStep::recording, "the recording could not be written: " + *error);
        return;
    }
    extractRecordedAudio();
}

void RecordingController::detachWriter() {
    // finish calls this again after writerFinished has, and the second call ends here. It is the
    // first call when a making fails before the writer has finished.
    if (!writer_) {
        return;
    }
    if (const auto& graph = pipeline_->recordingGraph()) {
        graph->removeTarget(writer_);
    }
    if (const auto& camera = pipeline_->gpuVideoCamera()) {
        camera->setAudioEncodingTarget(nullptr);
    }
    writer_.reset();
}

void RecordingController::extractRecordedAudio() {
    const auto& voice = pipeline_->selection().selectedAudioSound;
    // A voice with a name is required even for a recording without sound, since the voice is then
    // rendered from silence.
    if (!voice || !voice->audio || voice->audio->name.empty()) {
        fail(MakingStep::soundExport, "no voice is selected");
        return;
    }
    making_.voiceName = voice->audio->name;
    const fs::path audioFile = making_.recording.parent_path() / kRecordedSoundFileName;
    std::error_code error;
    // A leftover sound file that cannot be removed is only warned about; the step that writes the
    // new one goes ahead.
    if (fs::exists(audioFile, error) && !fs::remove(audioFile, error)) {
        logWarning("Error removing temporary audio file: " + error.message());
    }
    making_.recordedAsset = MediaAsset::open(making_.recording);
    // An unreadable recording is not taken for a silent one: it goes on to the export, whose
    // status then decides the outcome.
    if (making_.recordedAsset->isReadable() && !holdsSound(*making_.recordedAsset)) {
        logWarning("The recording holds no sound: the voice is rendered from silence");
        try {
            writeSilence(audioFile, making_.recordedAsset->duration());
        } catch (const MediaError& failure) {
            fail(MakingStep::soundExport, std::string("the silence for the voice could not be written: ") + failure.what());
            return;
        }
        // The same next step the export takes on completion; renderVoice finds the silence under
        // the file name the export would have used.
        renderVoice();
        return;
    }
    auto session = ExportSession::create(making_.recordedAsset, ExportPreset::appleM4A);
    session->setOutputFileType(ExportFileType::appleM4A);
    session->setOutputURL(audioFile);
    session->setShouldOptimizeForNetworkUse(true);
    std::weak_ptr<RecordingController> weak = weak_from_this();
    // The callback holds the session so that exportEnded can still read its status and error after
    // this method has returned.
    session->exportAsynchronously([weak, session] {
        MainQueue::shared().async(weak, [session](RecordingController& controller) {
            controller.exportEnded(*session, kSoundExport, &RecordingController::renderVoice);
        });
    });
}

// Shared by the sound and movie exports. next runs only on completion: renderVoice after the
// first, claimMovie after the second.
void RecordingController::exportEnded(const ExportSession& session, const MakingExportStep& step,
                                      void (RecordingController::*next)()) {
    const auto error = session.error();
    const std::string described = error ? *error : std::string("error nil");
    if (error) {
        logLine(step.mixeup + *error);
    }
    // The status alone decides what follows; an error on a completed export is logged above and
    // the making continues.
    switch (session.status()) {
        case ExportStatus::completed:
            logLine(step.success);
            (this->*next)();
            break;
        case ExportStatus::cancelled:
            logLine(step.cancelled + described);
            // A cancelled export reports an outcome with neither a movie nor a failure.
            finish({});
            break;
        case ExportStatus::failed:
            logLine(step.failed + described);
            fail(step.step, step.failure + described);
            break;
        default:
            logLine(step.unknown);
            fail(step.step, std::string(step.failure) + "the export ended in an unknown state");
            break;
    }
}

void RecordingController::renderVoice() {
    const fs::path audioFile = making_.recording.parent_path() / kRecordedSoundFileName;
    std::weak_ptr<RecordingController> weak = weak_from_this();
    // Unlike the writer and the exports, this callback uses the controller directly, so it relies
    // on being called on the main queue, where the view and phase are changed. The path it
    // receives only tells success from failure; composeMovie builds the path itself.
    VoiceChanger::renderVoice(making_.voiceName, audioFile, [weak](std::optional<fs::path> voice) {
        auto controller = weak.lock();
        if (!controller) {
            return;
        }
        if (!voice) {
            controller->fail(MakingStep::voiceRender, "the voice could not be rendered");
            return;
        }
        controller->composeMovie();
    });
}

void RecordingController::composeMovie() {
    // Refers into making_, which finish clears, so it must not be read after a call to fail.
    const fs::path& output = making_.output;
    std::error_code error;
    // The hidden name is the same for every take, so a leftover from an earlier one may be here.
    // Unlike the old sound file, it ends the making when it cannot be removed.
    if (fs::exists(output, error) && !fs::remove(output, error)) {
        logError("Could not remove file at path: " + output.string() + ", error: " + error.message());
        fail(MakingStep::composition, "the old movie is in the way: " + error.message());
        return;
    }
    FinishedMovieInputs inputs;
    inputs.recording = making_.recordedAsset;
    inputs.voice = making_.recording.parent_path() / VoiceChanger::kOutputFileName;
    inputs.filterSound = pipeline_->videoOverlayPlayerItem();
    // Read afresh from the pipeline, not from making_, which keeps only the name the voice was
    // rendered with.
    inputs.voiceSelected = pipeline_->selection().selectedAudioSound != nullptr;
    inputs.watermarkImage = watermarkPicture();
    inputs.output = output;
    auto prepared = prepareFinishedMovieExport(inputs);
    // Nothing has been started yet when a reason comes back, so there is no export to cancel.
    if (auto* reason = std::get_if<std::string>(&prepared)) {
        fail(MakingStep::composition, *reason);
        return;
    }
    auto session = std::get<std::shared_ptr<ExportSession>>(prepared);
    std::weak_ptr<RecordingController> weak = weak_from_this();
    session->exportAsynchronously([weak, session] {
        MainQueue::shared().async(weak, [session](RecordingController& controller) {
            controller.exportEnded(*session, kMovieExport, &RecordingController::claimMovie);
        });
    });
}

void RecordingController::claimMovie() {
    try {
        // The name is claimed while the arguments are built, before finish clears making_. Success
        // reports the claimed path, not the hidden one.
        finish({claimFinishedMovie(making_.output, making_.output.parent_path(), making_.stoppedAt), std::nullopt});
    } catch (const FileWriteError& error) {
        fail(MakingStep::naming, std::string("the movie could not be named: ") + error.what());
    }
}

// Failures after the start come through here, so each is logged once as the end of the making and
// reported with the step it happened in.
void RecordingController::fail(MakingStep step, const std::string& reason) {
    logError("The movie cannot be made: " + reason);
    finish({std::nullopt, MakingFailure{step, reason}});
}

// Undoes what startWriter and endRecording changed, in an order that leaves the controller ready
// for another take before the outcome is reported.
void RecordingController::finish(const MakingOutcome& outcome) {
    logDebug(formatString("The making ended %.2f s after the start", MainQueue::shared().now() - startedAt_));
    detachWriter();
    phase_ = Phase::idle;
    stopScheduled_ = false;
    making_ = Making{};
    view_.progressHidden.set(true);
    view_.viewInteractionEnabled.set(true);
    view_.sideControlsEnabled.set(true);
    pipeline_->setupCamera(true);
    // Let go only when this making has no more use for the shared files, and before finished_
    // runs, so that the callback can call start at once.
    makingLock_.reset();
    if (finished_) {
        finished_(outcome);
    }
}

}  // namespace zanvio
