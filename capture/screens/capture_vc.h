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

    ZANVIO_OUTLET(ui::LayoutConstraint, heightOfNavigationBar);
    ZANVIO_OUTLET(ui::View, gpuContainerView);
    ZANVIO_OUTLET(ui::View, gpuVideoContainerView);
    ZANVIO_OUTLET(ui::LiveFrameView, gpuPreviewView);
    ZANVIO_OUTLET(ui::View, collectionContainerView);
    ZANVIO_OUTLET(ui::Button, btnBack);
    ZANVIO_OUTLET(ui::Button, btnFlipCamera);
    ZANVIO_OUTLET(ui::Button, btnFlash);
    ZANVIO_OUTLET(ui::Button, btnSettings);
    ZANVIO_OUTLET(ui::Button, btnCameraRecord);
    ZANVIO_OUTLET(ui::View, viewTimer);
    ZANVIO_OUTLET(ui::Label, lblTimer);
    ZANVIO_OUTLET(ui::View, viewNotice);
    ZANVIO_OUTLET(ui::Label, lblNotice);
    ZANVIO_OUTLET(ui::View, sideControlerContainerView);
    ZANVIO_OUTLET(ui::Button, btnFaceFilter);
    ZANVIO_OUTLET(ui::Button, btnCameraEffect);
    ZANVIO_OUTLET(ui::Button, btnAudio);
    ZANVIO_OUTLET(ui::Button, btnAdd);
    // The progress overlay and its loader's two circles, turning opposite ways.
    ZANVIO_OUTLET(ui::View, visualProgressViewContainer);
    ZANVIO_OUTLET(ui::RotatingView, outerCircle, "rotateOuter", 2.0 * 3.141592653589793, 1.7);
    ZANVIO_OUTLET(ui::RotatingView, innerCircle, "rotateInner", -2.0 * 3.141592653589793, 1.2);
    // What the overlay says while the movie is made.
    ZANVIO_OUTLET(ui::Label, lblMakingVideo);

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
