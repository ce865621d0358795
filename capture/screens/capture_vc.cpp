/*
 * Runs the capture screen: the live preview, the choice of distortion, colour filter and voice,
 * and the recording. The pipeline and the recorder are both given state_, and bindMakingState
 * mirrors its values into the controls. Taps go the other way, to the pipeline, the recorder or
 * the grid, several of them through the main queue. Picks are written to the pipeline's selection
 * and to choices alike. viewDidLoad makes the pipeline first, since the grid, the recorder and the
 * bindings need it. A making's outcome returns through the finished handler and becomes a pushed
 * PhotoVC or an alert.
 */
#include "capture/screens/capture_vc.h"

#include <cctype>

#include "base/log.h"
#include "base/main_queue.h"
#include "capture/capture_pipeline.h"
#include "capture/recording_controller.h"
#include "capture/screens/live_preview_target.h"
#include "face/face_tracker.h"
#include "library/screens/photo_vc.h"
#include "shell/app_delegate.h"
#include "shell/app_links.h"
#include "shell/device.h"
#include "shell/extension_bundle.h"
#include "shell/localization.h"
#include "shell/routes.h"
#include "shell/user_defaults.h"
#include "ui/application.h"
#include "ui/storyboard.h"

namespace zanvio {

namespace {

// Phones with a notch have the taller bar.
double topBarHeight() {
    if (isPad()) {
        return 74.0;
    }
    // Pads are answered first because their screens are also taller than 812 points. Among phones
    // the limit itself counts as tall: 812 gives 98, 811 gives 64.
    return screenHeight() >= 812.0 ? 98.0 : 64.0;
}

// The face tracker when the settings ask the distortions to follow the face; nothing otherwise,
// or (with a log line) when it cannot start, and the distortions stay at their places.
std::shared_ptr<FaceTracker> chosenFaceTracker() {
    if (!UserDefaults::standard().boolForKey(kIsFaceTrackingEnable)) {
        return nullptr;
    }
    // A tracker that cannot be made must not keep the screen from loading, so a standard exception
    // ends here as a null tracker, which followFace receives like the switched-off setting.
    try {
        return createFaceTracker();
    } catch (const std::exception& error) {
        logWarning(std::string("Face tracking unavailable: ") + error.what());
        return nullptr;
    }
}

// What the user is told when a making stops at a step.
const char* failureMessageKey(MakingStep step) {
    // There is no default case, so a compiler can point out a step added to MakingStep without a
    // text here.
    switch (step) {
        case MakingStep::start: return "KMakingFailedStart";
        case MakingStep::recording: return "KMakingFailedRecording";
        case MakingStep::soundExport: return "KMakingFailedSound";
        case MakingStep::voiceRender: return "KMakingFailedVoice";
        case MakingStep::composition: return "KMakingFailedComposition";
        case MakingStep::naming: return "KMakingFailedNaming";
    }
    // Reached just by a value outside the named steps; it keeps the function from ending without a
    // result.
    return "KMakingFailedComposition";
}

}  // namespace

CaptureVC::CaptureVC() : MakingFlowScreen("CaptureVC") {
    btnBack.setKeyEquivalent(ui::KeyEquivalent::escape);
    btnCameraRecord.setKeyEquivalent(ui::KeyEquivalent::space);
    // The handlers capture a plain this. The grid is a member, and the destructor lets go of it
    // while the rest of the screen still stands.
    grid_ = std::make_shared<CaptureSelectionGrid>(CaptureSelectionGrid::Handlers{
        [this](int index) { selectCameraFilterAction(index); }, [this](int index) { selectCameraEffectAction(index); },
        [this] { btnRedirectToPrankletWithSender(); }});
    // The grid owns these three views; they are registered as outlets of this screen because its
    // layout contains them.
    registerOutlet("cameraFilterScrollView", grid_->cameraFilterScrollView);
    registerOutlet("pageIndicator", grid_->pageIndicator);
    registerOutlet("btnCloseGrid", grid_->btnCloseGrid);
    registerAction("btnBack", [this](const auto&) { btnBackAction(); });
    registerAction("btnFlipCamera", [this](const auto&) { flipCamera(); });
    registerAction("btnFlashActionHandle", [this](const auto&) { btnFlashActionHandle(); });
    registerAction("btnRecordActionHandle", [this](const auto&) { btnRecordActionHandle(); });
    registerAction("btnSoundActionHandle", [this](const auto&) { btnSoundActionHandle(); });
    registerAction("btnSettings", [this](const auto&) { btnSettingsAction(); });
    registerAction("btnAdd", [this](const auto&) { btnAddAction(); });
    registerAction("btnFilterActionHandle", [this](const auto&) { btnFilterActionHandle(); });
    registerAction("btnEffectActionHandle", [this](const auto&) { btnEffectActionHandle(); });
    registerAction("btnCloseGrid", [this](const auto&) { btnCloseGrid(); });
    gpuPreviewView.tag.set(kPreviewTag);
    for (const auto& [button, image] : {std::pair{&btnBack, "ic_capture_back"}, std::pair{&btnFlipCamera, "ic_flip_camera"},
                                        std::pair{&btnFlash, "ic_flash"}, std::pair{&btnSettings, "ic_capture_settings"},
                                        std::pair{&btnFaceFilter, "ic_face_filter"}, std::pair{&btnCameraEffect, "ic_camera_effect"},
                                        std::pair{&btnAudio, "ic_capture_voice"}, std::pair{&btnAdd, "ic_add"}}) {
        button->setImageForAllStates(ui::ImageRef::named(image));
    }
    // The record button is set apart from the loop because it has a second picture, shown while it
    // is selected, that is, while a recording runs.
    btnCameraRecord.image.set(ui::ImageRef::named("ic_record"));
    btnCameraRecord.selectedImage.set(ui::ImageRef::named("ic_record_stop"));
    outerCircle.image.set(ui::ImageRef::named("outerCircle"));
    innerCircle.image.set(ui::ImageRef::named("innerCircle"));
    visualProgressViewContainer.transitionDuration.set(0.3);
    lblMakingVideo.text.set(localized("KMakingYourVideo"));
}

// The bindings go first, so a value written to state_ during the teardown no longer calls into the
// screen. The grid follows and stops its tile feed, then the recorder, and this screen's hold on
// the pipeline goes last.
CaptureVC::~CaptureVC() {
    // The controller holds the pipeline; both end capture as they go.
    bindings_.clear();
    grid_.reset();
    recorder_.reset();
    pipeline_.reset();
}

void CaptureVC::viewDidLoad() {
    MakingFlowScreen::viewDidLoad();
    pipeline_ = std::make_shared<CapturePipeline>(choices, state_);
    pipeline_->followFace(chosenFaceTracker());
    // The factory keeps the view's frame sink, not the screen, so making a preview target does not
    // depend on this object.
    pipeline_->setPreviewViewFactory(
        [sink = gpuPreviewView.frameSink()] { return std::make_shared<LivePreviewTarget>(sink); });
    // Has to happen before the grid is first shown, as a grid without a pipeline builds no tiles.
    grid_->attach(pipeline_);
    recorder_ = std::make_shared<RecordingController>(pipeline_, state_);
    // Held weakly, so the recorder does not keep the screen alive; an outcome that arrives after
    // the screen is gone is dropped here.
    recorder_->setFinishedHandler([weak = weakSelf<CaptureVC>()](const MakingOutcome& outcome) {
        if (auto screen = weak.lock()) {
            screen->makingFinished(outcome);
        }
    });
    // After the pipeline exists, because the torch and preview size bindings use it as soon as
    // they are made, and before load, so whatever load writes to state_ reaches the controls.
    bindMakingState();
    gpuContainerView.hidden.set(false);
    collectionContainerView.hidden.set(true);
    heightOfNavigationBar.constant.set(topBarHeight());
    pipeline_->load();
    becomeActive_ = ScopedObservation(NotificationCenter::defaultCenter(), ui::kApplicationDidBecomeActive,
                                      [this](const auto&) { pipeline_->checkCamera(); });
}

void CaptureVC::bindMakingState() {
    // Applies the present value at once and then follows changes, so a control is right from the
    // start. The subscriptions live in bindings_, and clearing that ends them.
    const auto bind = [this](auto& value, auto apply) {
        apply(value.get());
        bindings_.push_back(value.watch(apply));
    };
    bind(state_.recordButtonSelected, [this](bool selected) { btnCameraRecord.selected.set(selected); });
    // A second watch on the same value, without the first application: an initial false would
    // close a "recording" span that never began.
    bindings_.push_back(state_.recordButtonSelected.watch([this](bool recording) { recordingChanged(recording); }));
    bind(state_.timerText, [this](const std::string& text) { lblTimer.text.set(text); });
    bind(state_.timerVisible, [this](bool visible) { viewTimer.hidden.set(!visible); });
    bind(state_.backButtonHidden, [this](bool hidden) { btnBack.hidden.set(hidden); });
    bind(state_.flipButtonHidden, [this](bool hidden) { btnFlipCamera.hidden.set(hidden); });
    // A camera without a torch shows no torch button at all.
    bind(state_.flashButtonHidden, [this](bool hidden) {
        const auto& camera = pipeline_->gpuVideoCamera();
        // With no camera the button is hidden too, and the order of the tests keeps device() from
        // being reached through a null camera.
        btnFlash.hidden.set(hidden || !camera || !camera->device().hasTorch());
    });
    bind(state_.sideControlsEnabled, [this](bool enabled) {
        // The element type is spelled out because a braced list of pointers to different view
        // classes has no common type to deduce.
        for (ui::View* control : std::initializer_list<ui::View*>{&btnFaceFilter, &btnCameraEffect, &btnAudio, &btnAdd,
                                                                 &sideControlerContainerView}) {
            control->userInteractionEnabled.set(enabled);
        }
    });
    bind(state_.progressHidden, [this](bool hidden) { visualProgressViewContainer.hidden.set(hidden); });
    bind(state_.notice, [this](CaptureNotice notice) {
        viewNotice.hidden.set(notice == CaptureNotice::none);
        switch (notice) {
            case CaptureNotice::none: lblNotice.text.set(""); break;
            case CaptureNotice::cameraDisconnected: lblNotice.text.set(localized("KCameraDisconnected")); break;
            case CaptureNotice::noMicrophone: lblNotice.text.set(localized("KNoMicrophone")); break;
        }
    });
    bind(state_.viewInteractionEnabled, [this](bool enabled) { view.userInteractionEnabled.set(enabled); });
    // The changed number is ignored and both sides are read again, so the pipeline gets a whole
    // size whichever side changed.
    const auto followShownSize = [this](int) {
        pipeline_->setPreviewShownSize({gpuPreviewView.shownPixelWidth, gpuPreviewView.shownPixelHeight});
    };
    bind(gpuPreviewView.shownPixelWidth, followShownSize);
    bind(gpuPreviewView.shownPixelHeight, followShownSize);
}

void CaptureVC::viewWillAppear(bool animated) {
    MakingFlowScreen::viewWillAppear(animated);
    if (auto* navigation = navigationController()) {
        navigation->navigationBar.hidden.set(true);
    }
    // During a making the recorder decides about the progress view and the side controls;
    // resetting them here would uncover the controls while the movie is still being made.
    if (!recorder_->isMaking()) {
        state_.progressHidden.set(true);
        state_.sideControlsEnabled.set(true);
    }
    grid_->pageIndicator.hidden.set(true);
    pipeline_->setCaptureActive(true);
    // The frame count at this moment is the starting point, since framesShown keeps running across
    // the spans being measured.
    previewRate_.begin(MainQueue::shared().now(), gpuPreviewView.framesShown);
}

void CaptureVC::viewWillDisappear(bool animated) {
    MakingFlowScreen::viewWillDisappear(animated);
    pipeline_->setCaptureActive(false);
    previewRate_.end(MainQueue::shared().now(), gpuPreviewView.framesShown, "previewing");
}

// The picture pauses while the movie is made, so the last span ends with the recording.
void CaptureVC::recordingChanged(bool recording) {
    // Read once, so the span that ends and the one that begins share the same instant.
    const double now = MainQueue::shared().now();
    // The label names the span that ends, not the new state: when a recording starts, what just
    // ended was "previewing".
    previewRate_.end(now, gpuPreviewView.framesShown, recording ? "previewing" : "recording");
    if (recording) {
        previewRate_.begin(now, gpuPreviewView.framesShown);
    }
}

void CaptureVC::makingFinished(const MakingOutcome& outcome) {
    // An outcome with neither movie nor failure is a cancelled export, and the screen then says
    // nothing.
    if (outcome.movie) {
        showResult(*outcome.movie);
    } else if (outcome.failure) {
        showMakingFailure(*outcome.failure);
    }
}

void CaptureVC::showMakingFailure(const MakingFailure& failure) {
    // The reason reads as a sentence under the step's text.
    std::string reason = failure.reason;
    // An empty reason has no first letter to raise and gets no full stop. Otherwise "no camera"
    // becomes "No camera.".
    if (!reason.empty()) {
        // The cast to unsigned char is needed because toupper is undefined for the negative values
        // a plain char can hold.
        reason[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(reason[0])));
        reason += ".";
    }
    showAlert(*this, localized("KError"), localized(failureMessageKey(failure.step)) + "\n\n" + reason, localized("KOkay"));
}

void CaptureVC::showResult(const std::filesystem::path& movie) {
    auto photo = ui::instantiateFromNib<PhotoVC>("PhotoVC");
    auto* navigation = navigationController();
    if (!photo || !navigation) {
        return;
    }
    // Filled in before the push, which moves the pointer away and may load the screen that reads
    // them.
    photo->moviePath = movie;
    photo->comeFromCapture = true;
    navigation->pushViewController(std::move(photo), true);
}

void CaptureVC::btnBackAction() {
    if (auto* navigation = navigationController()) {
        navigation->popViewController(true);
    }
}

void CaptureVC::flipCamera() {
    // Queued with a weak reference: the flip runs after the tap has been handled, and not at all
    // if the screen has gone by then.
    MainQueue::shared().async(weakSelf<CaptureVC>(), [](CaptureVC& screen) { screen.pipeline_->btnFlipCameraActionHandle(); });
}

void CaptureVC::btnFlashActionHandle() {
    pipeline_->btnFlashActionHandle();
}

// A tap starts a making or stops its recording; while the movie is made it does nothing.
void CaptureVC::btnRecordActionHandle() {
    // The phase is looked at when the task runs, not when the tap arrives. Of two quick taps, the
    // first starts a recording and the second finds it running and stops it, which the recorder
    // puts off until the minimum length.
    MainQueue::shared().async(weakSelf<CaptureVC>(), [](CaptureVC& screen) {
        RecordingController& recorder = *screen.recorder_;
        // Asked first because a running recording also counts as a making; the next test alone
        // would ignore the tap that should stop it.
        if (recorder.isRecording()) {
            recorder.stop();
        } else if (!recorder.isMaking()) {
            // A refused start never became a making, so the finished handler is not told; the
            // refusal has to be shown from here.
            if (const auto refusal = recorder.start()) {
                screen.showMakingFailure(*refusal);
            }
        }
    });
}

void CaptureVC::btnSoundActionHandle() {
    // The cast gives null when the storyboard has no such screen or it is of another class, and
    // the tap then has no effect.
    auto voices = std::dynamic_pointer_cast<VoiceVC>(ui::Storyboard("Main").instantiateViewController("VoiceVC"));
    if (!voices) {
        return;
    }
    voices->delegate = std::static_pointer_cast<CaptureVC>(shared_from_this());
    // Silent while voices are being chosen; didSelectVoice turns the sound on again.
    pipeline_->setOverlaySoundPlaying(false);
    voices->modalPresentationStyle = ui::ModalPresentationStyle::pageSheet;
    present(std::move(voices), true);
}

void CaptureVC::btnFilterActionHandle() {
    MainQueue::shared().async(weakSelf<CaptureVC>(), [](CaptureVC& screen) { screen.showGrid(true); });
}

void CaptureVC::btnEffectActionHandle() {
    MainQueue::shared().async(weakSelf<CaptureVC>(), [](CaptureVC& screen) { screen.showGrid(false); });
}

void CaptureVC::showGrid(bool distortions) {
    // The grid builds its tiles 0.1 s after this call, by which time the lines below have made its
    // container visible.
    grid_->show(distortions);
    gpuContainerView.hidden.set(true);
    collectionContainerView.hidden.set(false);
}

void CaptureVC::closeGrid() {
    // Stops the second camera before the pipeline sets up its own again.
    grid_->clear();
    pipeline_->setupCamera(false);
    collectionContainerView.hidden.set(true);
    gpuContainerView.hidden.set(false);
}

void CaptureVC::selectCameraFilterAction(int index) {
    const auto& distortions = sharedList(&AppDelegate::arrDistortion);
    // The index is the tag of a tapped tile. It is checked against the list as it is now, so an
    // empty list refuses every index.
    if (index < 0 || static_cast<size_t>(index) >= distortions.size()) {
        return;
    }
    // Building the grid turned the overlay sound off, so a pick turns it back on.
    pipeline_->setOverlaySoundPlaying(true);
    const auto& entry = distortions[static_cast<size_t>(index)];
    choose([&](EffectSelection& selection) {
        // Distortions are remembered by class name, colour filters by plain name. An entry without
        // a distortion clears the remembered name but is still stored as the selection.
        selection.selectedDistortionFilter = entry->distortion ? std::optional(entry->distortion->className) : std::nullopt;
        selection.selectedDistortion = entry;
    });
}

void CaptureVC::selectCameraEffectAction(int index) {
    const auto& effects = sharedList(&AppDelegate::arrEffect);
    if (index < 0 || static_cast<size_t>(index) >= effects.size()) {
        return;
    }
    const auto& entry = effects[static_cast<size_t>(index)];
    choose([&](EffectSelection& selection) {
        selection.selectedEffect = entry->effect ? std::optional(entry->effect->name) : std::nullopt;
        selection.selectedPhotoEffect = entry;
    });
    // Comes after choose, which has by then stored the filter and set up the camera again.
    pipeline_->startOverlaySound();
}

void CaptureVC::choose(const std::function<void(EffectSelection&)>& change) {
    // The change is run twice, on the chain's selection and on the screen's choices, so it must do
    // the same each time and consume nothing. Both runs end before this method returns, which is
    // why callers may capture by reference. The grid closes last, so that setupCamera finds the
    // new selection in place.
    change(pipeline_->selection());
    change(choices);
    closeGrid();
}

void CaptureVC::btnCloseGrid() {
    closeGrid();
}

void CaptureVC::btnRedirectToPrankletWithSender() {
    ui::Application::shared().openURL(AppLinks::shared().prankletStoreURL);
}

void CaptureVC::didSelectVoice(const std::shared_ptr<AudioEffectMaster>& voice) {
    // Written to both places directly instead of through choose, because a voice needs neither the
    // grid closed nor the camera set up again.
    pipeline_->selection().selectedAudioSound = voice;
    choices.selectedAudioSound = voice;
    // The id is padded to two digits: 7 gives voice_07_selected and 12 gives voice_12_selected. No
    // voice, or a voice without an id, counts as 0 and gives voice_00_selected.
    const auto picture = ui::ImageRef::named(formatString("voice_%02lld_selected", static_cast<long long>(voice ? voice->id.value_or(0) : 0)));
    // Both states get the same picture, so the button looks alike whether selected or not.
    btnAudio.image.set(picture);
    btnAudio.selectedImage.set(picture);
    pipeline_->setOverlaySoundPlaying(true);
}

// Over the capture screen, so closing the settings finds the camera where it was.
void CaptureVC::btnSettingsAction() {
    Routes::shared().openSettings(*this, Routes::Placement::overScreen);
}

void CaptureVC::btnAddAction() {
    // Turned off before the promotion opens, so the overlay does not play on behind it.
    pipeline_->setOverlaySoundPlaying(false);
    Routes::shared().openPromotion(*this);
}

}  // namespace zanvio
