#include "capture/recording_controller.h"

#include <ctime>

#include "audio/audio_session.h"
#include "base/file_lock.h"
#include "base/log.h"
#include "base/main_queue.h"
#include "base/os.h"
#include "camera/camera_source.h"
#include "capture/capture_pipeline.h"
#include "capture/movie_composition.h"
#include "effects/effect_filter_combo.h"
#include "library/video_library.h"
#include "media/export_session.h"
#include "media/media_asset.h"
#include "media/movie_writer.h"
#include "voice/voice_changer.h"

namespace zanvio {
namespace fs = std::filesystem;

namespace {

std::string describeError(const std::shared_ptr<ExportSession>& session, const char* absent) {
    const auto error = session->error();
    return error ? *error : std::string(absent);
}

std::optional<fs::path> watermarkPicture() {
    const fs::path picture = OperatingSystem::resourcesDirectory() / "watermarkImage.png";
    std::error_code error;
    return fs::exists(picture, error) ? std::optional<fs::path>(picture) : std::nullopt;
}

}  // namespace

RecordingController::RecordingController(std::shared_ptr<CapturePipeline> pipeline, CaptureViewState& view)
    : pipeline_(std::move(pipeline)), view_(view) {}

RecordingController::~RecordingController() {
    if (recordingTimer_) {
        recordingTimer_->invalidate();
    }
}

void RecordingController::btnRecordActionHandle() {
    MainQueue::shared().async(weak_from_this(), [](RecordingController& controller) { controller.toggleRecording(); });
}

void RecordingController::toggleRecording() {
    if (isCameraRecording_) {
        if (!isRecordingAllowed_) {
            return;
        }
        setProgressHidden(false);
        view_.viewInteractionEnabled.set(false);
        MainQueue::shared().asyncAfter(2.0, weak_from_this(), [](RecordingController& controller) {
            controller.view_.viewInteractionEnabled.set(true);
        });
        MainQueue::shared().async(weak_from_this(), [](RecordingController& controller) { controller.endRecording(); });
        isRecordingAllowed_ = false;
        return;
    }
    beginRecording();
    MainQueue::shared().asyncAfter(1.0, weak_from_this(),
                                   [](RecordingController& controller) { controller.isRecordingAllowed_ = true; });
}

void RecordingController::stopBeforeRecording(const std::string& logText) {
    videoRecording_.reset();
    returnToIdle(logText);
}

std::optional<std::string> RecordingController::prepareMaking(const fs::path& temporary) {
    makingLock_ = FileLock::acquire(temporary / kMakingLockFileName, kMakingLockWaitSeconds);
    if (!makingLock_) {
        return "another recording is being made";
    }
    const auto documents = OperatingSystem::documentsDirectory();
    if (!documents) {
        return "cannot create the folder " + (OperatingSystem::environment().home / "Documents").string();
    }
    for (const fs::path& folder : {*documents, temporary}) {
        if (auto problem = OperatingSystem::folderWriteProblem(folder)) {
            return problem;
        }
    }
    return std::nullopt;
}

void RecordingController::beginRecording() {
    const auto temporary = OperatingSystem::temporaryDirectory();
    setSideControlsEnabled(false);
    pipeline_->releaseCustomVideoCamera();
    if (!temporary) {
        stopBeforeRecording("Error preparing for recording: cannot create the folder " +
                            (OperatingSystem::environment().home / "tmp").string());
        return;
    }
    if (const auto problem = prepareMaking(*temporary)) {
        stopBeforeRecording("Error preparing for recording: " + *problem);
        return;
    }
    const fs::path target = *temporary / kRecordingFileName;
    std::error_code error;
    if (fs::exists(target, error) && !fs::remove(target, error)) {
        stopBeforeRecording("Error preparing for recording: " + error.message());
        return;
    }
    std::string sessionError;
    if (!AudioSession::sharedInstance().setCategory(AudioSession::Category::playAndRecord,
                                                    AudioSession::allowBluetooth | AudioSession::defaultToSpeaker,
                                                    &sessionError)) {
        stopBeforeRecording("Error preparing for recording: " + sessionError);
        return;
    }
    const auto container = pipeline_->gpuVideoContainerSize();
    if (!container) {
        stopBeforeRecording("GPU Video Container View is nil");
        return;
    }
    // The container's size in points is the movie's size in pixels.
    const ImageSize size{static_cast<int>(container->width), static_cast<int>(container->height)};
    pipeline_->setCurrentOutputSize(size);
    videoRecording_ = std::make_shared<MovieWriter>(target, size);
    const auto& camera = pipeline_->gpuVideoCamera();
    if (!camera) {
        stopBeforeRecording("GPU Video Camera is nil");
        return;
    }
    camera->setAudioEncodingTarget(videoRecording_);
    videoRecording_->setShouldPassthroughAudio(true);
    if (const auto& graph = pipeline_->movieRecorderRef()) {
        graph->addTarget(videoRecording_);
    }
    isCameraRecording_ = true;
    setRecordButtonSelected(true);
    MainQueue::shared().asyncAfter(0.5, weak_from_this(), [](RecordingController& controller) { controller.startWriter(); });
}

void RecordingController::startWriter() {
    if (videoRecording_) {
        videoRecording_->startRecording();
    }
    view_.timerVisible.set(true);
    view_.backButtonHidden.set(true);
    view_.flipButtonHidden.set(true);
    recordingSeconds_ = 0;
    view_.timerText.set("00:00");
    if (recordingTimer_) {
        recordingTimer_->invalidate();
    }
    std::weak_ptr<RecordingController> weak = weak_from_this();
    recordingTimer_ = MainQueue::shared().scheduleRepeating(1.0, [weak] {
        if (auto controller = weak.lock()) {
            controller->tick();
        }
    });
}

void RecordingController::tick() {
    ++recordingSeconds_;
    view_.timerText.set(formatString("%02d:%02d", recordingSeconds_ / 60, recordingSeconds_ % 60));
}

void RecordingController::endRecording() {
    isCameraRecording_ = false;
    if (recordingTimer_) {
        recordingTimer_->invalidate();
        recordingTimer_.reset();
    }
    view_.timerText.set("00:00");
    view_.timerVisible.set(false);
    view_.backButtonHidden.set(false);
    view_.flipButtonHidden.set(false);
    pipeline_->setCaptureActive(false);
    setRecordButtonSelected(false);

    const auto documents = OperatingSystem::documentsDirectory();
    const auto temporary = OperatingSystem::temporaryDirectory();
    if (!documents || !temporary) {
        returnToIdle("The movie cannot be made: no documents or temporary directory");
        return;
    }
    const fs::path recording = *temporary / kRecordingFileName;
    // Composed under a hidden name, then given its own name once it is whole.
    const fs::path output = *documents / kUnclaimedMovieFileName;
    stoppedAt_ = static_cast<int64_t>(std::time(nullptr));
    if (!videoRecording_) {
        returnToIdle("The movie cannot be made: nothing was recording");
        return;
    }
    std::weak_ptr<RecordingController> weak = weak_from_this();
    videoRecording_->finishRecording([weak, recording, output](std::optional<std::string> error) {
        MainQueue::shared().async(weak, [error, recording, output](RecordingController& controller) {
            controller.writerFinished(error, recording, output);
        });
    });
}

void RecordingController::writerFinished(const std::optional<std::string>& error, const fs::path& recording,
                                         const fs::path& output) {
    if (const auto& graph = pipeline_->movieRecorderRef()) {
        graph->removeTarget(videoRecording_);
    }
    if (const auto& camera = pipeline_->gpuVideoCamera()) {
        camera->setAudioEncodingTarget(nullptr);
    }
    videoRecording_.reset();
    if (error) {
        returnToIdle("The recording could not be written: " + *error);
        return;
    }
    extractRecordedAudio(recording, output);
}

void RecordingController::extractRecordedAudio(const fs::path& recording, const fs::path& output) {
    const auto& voice = pipeline_->selection().selectedAudioSound;
    if (!voice || !voice->audio || voice->audio->name.empty()) {
        returnToIdle("The movie cannot be made: no voice is selected");
        return;
    }
    const std::string voiceName = voice->audio->name;
    const auto temporary = OperatingSystem::temporaryDirectory();
    if (!temporary) {
        returnToIdle("The movie cannot be made: no temporary directory");
        return;
    }
    const fs::path audioFile = *temporary / kRecordedSoundFileName;
    std::error_code error;
    if (fs::exists(audioFile, error) && !fs::remove(audioFile, error)) {
        logLine("**** Error removing temporary audio file: " + error.message());
    }
    const auto asset = MediaAsset::open(recording);
    auto session = ExportSession::create(asset, ExportPreset::appleM4A);
    session->setOutputFileType(ExportFileType::appleM4A);
    session->setOutputURL(audioFile);
    session->setShouldOptimizeForNetworkUse(true);
    setProgressHidden(false);
    auto self = shared_from_this();
    session->exportAsynchronously([self, session, voiceName, audioFile, asset, output] {
        self->handleAudioExport(session, voiceName, audioFile, asset, output);
    });
}

void RecordingController::handleAudioExport(const std::shared_ptr<ExportSession>& session, const std::string& voiceName,
                                            const fs::path& audioFile, const std::shared_ptr<const MediaAsset>& recording,
                                            const fs::path& output) {
    MainQueue& main = MainQueue::shared();
    std::weak_ptr<RecordingController> weak = weak_from_this();
    setSideControlsEnabled(false);
    if (session->error()) {
        logLine("assetAudioExport: Video mixeup error ::: " + describeError(session, "nil"));
        setSideControlsEnabled(true);
        pipeline_->setupCamera(true);
        setSideControlsEnabled(false);
        setProgressHidden(true);
        setProgressHidden(true);
        main.async(weak, [](RecordingController& controller) { controller.setRecordButtonSelected(false); });
    }
    const auto failed = [&](const std::string& line) {
        logLine(line);
        setProgressHidden(true);
        main.async(weak, [](RecordingController& controller) {
            controller.setRecordButtonSelected(false);
            controller.finishMaking(std::nullopt);
        });
        isCameraRecording_ = false;
    };
    switch (session->status()) {
        case ExportStatus::waiting:
            logLine("assetAudioExport: Waiting)");
            isCameraRecording_ = false;
            break;
        case ExportStatus::exporting:
            logLine("assetAudioExport: Exporting)");
            isCameraRecording_ = false;
            break;
        case ExportStatus::completed:
            logLine("assetAudioExport: Success");
            main.asyncAfter(2.0, weak, [voiceName, audioFile, recording, output](RecordingController& controller) {
                std::weak_ptr<RecordingController> again = controller.weak_from_this();
                VoiceChanger::renderVoice(voiceName, audioFile, [again, recording, output](std::optional<fs::path> voice) {
                    auto self = again.lock();
                    if (!self) {
                        return;
                    }
                    if (!voice) {
                        self->returnToIdle("The movie cannot be made: the voice could not be rendered");
                        return;
                    }
                    self->composeMovie(recording, output);
                });
            });
            isCameraRecording_ = false;
            break;
        case ExportStatus::failed:
            failed("assetAudioExport: Failed " + describeError(session, "error nil"));
            break;
        case ExportStatus::cancelled:
            failed("assetAudioExport: Cancelled " + describeError(session, "error nil"));
            break;
        default:
            failed("assetAudioExport: unknown");
            break;
    }
}

void RecordingController::composeMovie(const std::shared_ptr<const MediaAsset>& recording, const fs::path& output) {
    const auto documents = OperatingSystem::documentsDirectory();
    if (!documents) {
        returnToIdle("The movie cannot be made: no documents directory");
        return;
    }
    std::error_code error;
    if (fs::exists(output, error) && !fs::remove(output, error)) {
        returnToIdle("The movie cannot be made: " + error.message());
        return;
    }
    FinishedMovieInputs inputs;
    inputs.recording = recording;
    inputs.voice = *documents / VoiceChanger::kOutputFileName;
    inputs.filterSound = pipeline_->videoOverlayPlayerItem();
    inputs.voiceSelected = pipeline_->selection().selectedAudioSound != nullptr;
    inputs.watermarkImage = watermarkPicture();
    inputs.output = output;
    auto prepared = prepareFinishedMovieExport(inputs);
    if (auto* reason = std::get_if<std::string>(&prepared)) {
        setSideControlsEnabled(true);
        returnToIdle("The movie cannot be made: " + *reason);
        return;
    }
    auto session = std::get<std::shared_ptr<ExportSession>>(prepared);
    setProgressHidden(false);
    auto self = shared_from_this();
    session->exportAsynchronously([self, session, output] { self->handleMovieExport(session, output); });
}

void RecordingController::handleMovieExport(const std::shared_ptr<ExportSession>& session, const fs::path& output) {
    setSideControlsEnabled(true);
    if (session->error()) {
        failureEnding();
        logLine(" 🙅♂️ 🙅♂️ AssetExport: Video mixeup error ::: " + describeError(session, "nil"));
    }
    std::weak_ptr<RecordingController> weak = weak_from_this();
    switch (session->status()) {
        case ExportStatus::waiting:
            failureEnding();
            logLine("AssetExport: Waiting)");
            break;
        case ExportStatus::exporting:
            failureEnding();
            logLine("AssetExport: Exporting)");
            break;
        case ExportStatus::completed:
            logLine("🚀🚀🚀 AssetExport: Success");
            MainQueue::shared().async(weak, [output](RecordingController& controller) { controller.claimMovie(output); });
            break;
        case ExportStatus::failed:
            failureEnding();
            logLine("🙅♂️assetExport: Failed " + describeError(session, "error nil"));
            break;
        case ExportStatus::cancelled:
            logLine("AssetExport: Cancelled " + describeError(session, "error nil"));
            MainQueue::shared().async(weak, [](RecordingController& controller) {
                controller.returnToIdle("The movie export was cancelled");
            });
            break;
        default:
            failureEnding();
            logLine("assetExport: unknown");
            break;
    }
}

void RecordingController::claimMovie(const fs::path& output) {
    try {
        showResult(claimFinishedMovie(output, output.parent_path(), stoppedAt_));
    } catch (const std::exception& error) {
        failureEnding();
        logLine(std::string("The movie cannot be made: ") + error.what());
    }
}

void RecordingController::showResult(const fs::path& output) {
    pipeline_->setupCamera(true);
    setSideControlsEnabled(false);
    setProgressHidden(true);
    finishMaking(output);
}

void RecordingController::failureEnding() {
    pipeline_->setupCamera(true);
    setSideControlsEnabled(false);
    setProgressHidden(true);
    MainQueue::shared().async(weak_from_this(), [](RecordingController& controller) { controller.finishMaking(std::nullopt); });
}

void RecordingController::returnToIdle(const std::string& reason) {
    logLine(reason);
    isCameraRecording_ = false;
    setRecordButtonSelected(false);
    setProgressHidden(true);
    setSideControlsEnabled(true);
    pipeline_->setupCamera(true);
    finishMaking(std::nullopt);
}

void RecordingController::finishMaking(std::optional<fs::path> movie) {
    makingLock_.reset();
    if (makingFinished_) {
        makingFinished_(std::move(movie));
    }
}

void RecordingController::setSideControlsEnabled(bool enabled) {
    MainQueue::shared().async(weak_from_this(),
                              [enabled](RecordingController& controller) { controller.view_.sideControlsEnabled.set(enabled); });
}

void RecordingController::setProgressHidden(bool hidden) {
    MainQueue::shared().async(weak_from_this(),
                              [hidden](RecordingController& controller) { controller.view_.progressHidden.set(hidden); });
}

void RecordingController::setRecordButtonSelected(bool selected) {
    view_.recordButtonSelected.set(selected);
}

}  // namespace zanvio
