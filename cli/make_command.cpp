#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

#include "base/log.h"
#include "base/main_queue.h"
#include "base/os.h"
#include "base/shown_text.h"
#include "camera/camera_device.h"
#include "camera/camera_sound.h"
#include "camera/capture_devices.h"
#include "capture/capture_pipeline.h"
#include "capture/capture_view_state.h"
#include "capture/recording_controller.h"
#include "cli/arguments.h"
#include "cli/catalogue_choices.h"
#include "cli/commands.h"
#include "cli/face_following_choice.h"
#include "effects/effects_manager.h"
#include "effects/registered_classes.h"

namespace zanvio::cli {
namespace {

// Past the recording, how long the movie may take before the program gives up.
constexpr double kFinishingLimitSeconds = 180.0;
// How long a slow camera may keep the making waiting, for its first picture and, past the asked
// length, for its clock to reach that length; then the making goes on with what it has.
constexpr double kCameraLagLimitSeconds = 10.0;

// Why the making cannot write where it must (a full disk, a read-only folder), naming the folder.
std::optional<std::string> folderProblem() {
    for (const auto& folder : {OperatingSystem::documentsDirectory(), OperatingSystem::temporaryDirectory()}) {
        if (!folder) {
            return "cannot create the folders in " + OperatingSystem::environment().home.string();
        }
        if (auto problem = OperatingSystem::folderWriteProblem(*folder)) {
            return problem;
        }
    }
    return std::nullopt;
}

// Keeps the last logged line that reports a full disk (the system's own text for it), passing
// every line on, so that a making that failed for it can end by naming the file.
class FullDiskWatch {
public:
    FullDiskWatch() {
        previous_ = setLogSink([this](LogLevel level, std::string_view line) {
            if (line.find(std::strerror(ENOSPC)) != std::string_view::npos ||
                line.find(std::strerror(EDQUOT)) != std::string_view::npos) {
                const std::lock_guard lock(mutex_);
                report_ = std::string(line);
            }
            if (previous_) {
                previous_(level, line);
            } else {
                writeConsoleLine(level, line);
            }
        });
    }
    ~FullDiskWatch() { setLogSink(previous_); }
    FullDiskWatch(const FullDiskWatch&) = delete;
    FullDiskWatch& operator=(const FullDiskWatch&) = delete;

    std::optional<std::string> report() const {
        const std::lock_guard lock(mutex_);
        return report_;
    }

private:
    LogSink previous_;
    mutable std::mutex mutex_;  // lines come from the making's threads too
    std::optional<std::string> report_;
};

}  // namespace

int runMake(const std::vector<std::string>& words) {
    const Arguments arguments(words, {"--camera", "--microphone", "--distortion", "--filter", "--voice", "--seconds"},
                              {"--front", "--back", kFollowFaceFlag});
    if (arguments.flag("--front") && arguments.flag("--back")) {
        throw UsageError("--front and --back exclude each other");
    }
    const double seconds = arguments.number("--seconds", 1.0, 600.0).value_or(5.0);
    const SelectionLists lists = buildSelectionLists(EffectsManager::instance(), registeredClasses(), DistortionInstances::leftOut);
    const EffectSelection selection =
        chosenSelection(lists, arguments.value("--distortion").value_or("NormalEffect"),
                        arguments.number("--filter", kLowestFilterNumber, kHighestFilterNumber).value_or(0), arguments.value("--voice").value_or("Normal"));
    requireRecipeAssets(*selection.selectedPhotoEffect->effect, false);
    requireFilterSound(*selection.selectedPhotoEffect->effect);
    requireWatermarkPicture();
    if (const auto problem = folderProblem()) {
        throw std::runtime_error(*problem);
    }
    if (const auto microphone = arguments.value("--microphone")) {
        if (*microphone != "default" && *microphone != "none" && !microphone->starts_with("pipewire:")) {
            throw UsageError("unknown microphone '" + *microphone + "' (default, none or pipewire:NODE)");
        }
        setDefaultMicrophoneName(*microphone);
    }
    const auto named = arguments.value("--camera");
    const std::string camera = named ? *named : chooseDefaultCamera();
    try {
        CameraDevice::open(camera);  // checked now, so a missing device is one clear line
    } catch (const CameraError& error) {
        throw UsageError(error.what());
    }
    CameraDevice::setDefaultDeviceName(camera);
    std::shared_ptr<FaceTracker> tracker = faceTrackerFor(arguments, FrameSupply::camera);

    const FullDiskWatch fullDisk;
    auto loop = std::make_shared<EventLoopQueue>();
    MainQueue::setShared(loop);
    CaptureViewState view;
    auto pipeline = std::make_shared<CapturePipeline>(selection, view);
    pipeline->followFace(tracker);
    pipeline->setPreviewViewFactory(nullptr);  // no screen: every frame goes to the movie alone
    auto recorder = std::make_shared<RecordingController>(pipeline, view);
    std::optional<MakingOutcome> outcome;
    CameraSource::Statistics frames;
    int64_t skipped = 0;
    FaceTrackerStatistics faces;
    recorder->setFinishedHandler([&](const MakingOutcome& ended) {
        // The recording's camera, paused since the stop; the chain is built anew after this.
        if (const auto& source = pipeline->gpuVideoCamera()) {
            frames = source->statistics();
            skipped = source->device().skippedFrames();
        }
        if (tracker) {
            faces = tracker->statistics();
        }
        outcome = ended;
    });
    std::optional<MakingFailure> refusal;
    bool begun = false;
    // The recording starts once the camera's pictures come through (a camera still opening would
    // leave a short take without any), or at the limit, when the recording says what is missing.
    const auto begin = [&] {
        if (std::exchange(begun, true)) {
            return;
        }
        refusal = recorder->start();
        if (refusal) {
            return;
        }
        recorder->stopAt(seconds);
        loop->asyncAfter(seconds + kCameraLagLimitSeconds, [&] {
            if (recorder) {
                recorder->stop();
            }
        });
    };
    pipeline->whenFramesArrive(begin);
    pipeline->load();
    // After the first build, which load() has queued, and before any frame can be reported.
    loop->async([&] {
        if (arguments.flag("--back")) {
            pipeline->btnFlipCameraActionHandle();
        }
        pipeline->setCaptureActive(true);
    });
    loop->asyncAfter(kCameraLagLimitSeconds, begin);
    loop->runUntil([&] { return refusal || outcome; }, 2 * kCameraLagLimitSeconds + seconds + kFinishingLimitSeconds);

    // Let the chain go before the last line, so the path is printed last.
    recorder.reset();
    pipeline.reset();
    loop->runUntil([] { return false; }, 0.1);
    MainQueue::setShared(nullptr);
    // A refusal or a failure has said why in its error line; a full disk is named last.
    if (refusal || (outcome && outcome->failure)) {
        if (const auto full = fullDisk.report()) {
            std::fprintf(stderr, "zanvio make: no movie was made: %s\n", shownText(*full).c_str());
        }
        return 1;
    }
    if (!outcome) {
        std::fprintf(stderr, "zanvio make: the movie was not finished in time\n");
        return 1;
    }
    if (!outcome->movie) {
        std::fprintf(stderr, "zanvio make: the movie export was cancelled\n");
        return 1;
    }
    const std::filesystem::path& movie = *outcome->movie;
    std::printf("Camera frames: %lld processed, %lld dropped by the chain, %lld skipped by the camera\n",
                static_cast<long long>(frames.delivered), static_cast<long long>(frames.dropped),
                static_cast<long long>(skipped));
    if (tracker) {
        std::printf("Face tracker: %lld frames looked at, %lld with a face\n", static_cast<long long>(faces.detections),
                    static_cast<long long>(faces.facesFound));
    }
    std::printf("%s\n", shownText(movie.string()).c_str());
    return 0;
}

}  // namespace zanvio::cli
