#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "base/notification_center.h"
#include "capture/capture_view_state.h"
#include "capture/screens/capture_selection_grid.h"
#include "capture/screens/preview_rate_log.h"
#include "shell/making_flow_screen.h"
#include "ui/live_frame_view.h"
#include "ui/rotating_view.h"
#include "voice/screens/voice_vc.h"

namespace zanvio {

class CapturePipeline;
class RecordingController;
struct MakingFailure;
struct MakingOutcome;

// The capture screen: the face live through the chosen distortion and colour filter, the record
// button with its timer, the side controls, and the progress overlay while the movie is made;
// it ends on the playback screen with the finished movie.
class CaptureVC : public MakingFlowScreen, public VoiceVCDelegate {
public:
    // The live preview's tag.
    static constexpr int kPreviewTag = 9008;

    CaptureVC();
    ~CaptureVC() override;

    ui::LayoutConstraint heightOfNavigationBar;
    ui::View gpuContainerView;
    ui::View gpuVideoContainerView;
    ui::LiveFrameView gpuPreviewView;
    ui::View collectionContainerView;
    ui::Button btnBack;
    ui::Button btnFlipCamera;
    ui::Button btnFlash;
    ui::Button btnSettings;
    ui::Button btnCameraRecord;
    ui::View viewTimer;
    ui::Label lblTimer;
    ui::View sideControlerContainerView;
    ui::Button btnFaceFilter;
    ui::Button btnCameraEffect;
    ui::Button btnAudio;
    ui::Button btnAdd;
    // The progress overlay and its loader's two circles, turning opposite ways.
    ui::View visualProgressViewContainer;
    ui::RotatingView outerCircle{"rotateOuter", 2.0 * 3.141592653589793, 1.7};
    ui::RotatingView innerCircle{"rotateInner", -2.0 * 3.141592653589793, 1.2};
    // What the overlay says while the movie is made.
    ui::Label lblMakingVideo;

    void btnBackAction();
    void flipCamera();
    void btnFlashActionHandle();
    void btnRecordActionHandle();
    void btnSoundActionHandle();
    void btnSettingsAction();
    void btnAddAction();

    // The selection grid on distortions or colour filters, over the hidden preview.
    void btnFilterActionHandle();
    void btnEffectActionHandle();
    void selectCameraFilterAction(int index);
    void selectCameraEffectAction(int index);
    void btnCloseGrid();
    // The desktop has no store sheet, so the promotion opens the product's store page.
    void btnRedirectToPrankletWithSender();

    void didSelectVoice(const std::shared_ptr<AudioEffectMaster>& voice) override;

    CaptureSelectionGrid& grid() { return *grid_; }

    const std::shared_ptr<CapturePipeline>& pipeline() const { return pipeline_; }
    const std::shared_ptr<RecordingController>& recorder() const { return recorder_; }

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    void bindMakingState();
    void makingFinished(const MakingOutcome& outcome);
    // An alert with the step that failed, in the user's language, and the reason.
    void showMakingFailure(const MakingFailure& failure);
    void showResult(const std::filesystem::path& movie);
    // Ends the frame-rate span before, and starts one for a recording.
    void recordingChanged(bool recording);
    void showGrid(bool distortions);
    // Back to the full preview through a fresh chain.
    void closeGrid();
    // Makes one change to the chain's selection and the screen's own alike, then closes the grid.
    void choose(const std::function<void(EffectSelection&)>& change);

    CaptureViewState state_;
    std::shared_ptr<CaptureSelectionGrid> grid_;
    std::shared_ptr<CapturePipeline> pipeline_;
    std::shared_ptr<RecordingController> recorder_;
    std::vector<Subscription> bindings_;
    PreviewRateLog previewRate_;
    ScopedObservation becomeActive_;
};

}  // namespace zanvio
