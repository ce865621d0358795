#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include "base/notification_center.h"
#include "media/media_player.h"
#include "shell/parent_view_controller.h"
#include "ui/application.h"

namespace zanvio {

class PhotoVCDelegate {
public:
    virtual ~PhotoVCDelegate() = default;
    virtual void didDeleteVideo() = 0;
};

// Shows one finished video: plays it, saves, shares and deletes it.
class PhotoVC : public ParentViewController {
public:
    PhotoVC();

    std::optional<std::filesystem::path> moviePath;
    std::shared_ptr<const RgbaImage> imageMain;
    bool comeFromCapture = false;
    std::weak_ptr<PhotoVCDelegate> delegate;
    std::shared_ptr<MediaPlayer> player;
    // The forward end time given to the player: the length without the end card, whole seconds.
    std::optional<double> playbackEndTime;

    ui::ImageView imgMain;
    ui::View playerViewContainer;
    ui::PlayerView playerView;
    ui::View playerControlContainer;
    ui::Button btnPlayAction;
    ui::Button btnRelayAction;
    ui::ImageView gradientImageView;
    ui::View viewHeader;
    ui::View viewHeaderLine;
    ui::Button btnBackOrHome;
    ui::View viewCreateAnother;
    ui::Button btnCreateAnother;
    ui::Button btnStartOver;
    ui::View viewDelete;
    ui::Label lblDeleteVideo;
    ui::Label lblAreYouSure;
    ui::Button btnCancel;
    ui::Button btnDelete;
    ui::Label lblWaterMark;
    ui::Label lblWaterMarkText;
    ui::Button btnWaterMark;
    ui::Button btnAllPhotos;
    ui::Button btnDone;
    // The save and share buttons send btnDownloadActions with their tags.
    ui::Button btnSaveToPhotos;
    ui::Button btnShare;
    // Shown while the watermarked copy is made, which takes a few seconds.
    ui::View viewPreparingCopy;
    ui::Label lblPreparingCopy;
    ui::LayoutConstraint topOfVideo{72.0};
    ui::LayoutConstraint bottomOfWatermarkWithCreateAnother{0.0, false};
    ui::LayoutConstraint bottomOfWatermarkWithSuperView{0.0, true};

    // Actions; those named like an outlet carry "Action" after the name.
    void btnPlayerActionHandler();
    void btnRePlayerActionHandler();
    void handleTapForPlayerControls();
    void btnWaterMarkAction();
    void btnDownloadActions(int tag);
    void btnActionsWithSender(int tag);
    void btnDeleteVideo();
    void btnCancelAction();
    void btnDeleteAction();
    void btnBack();
    void btnCreateAnotherAction();
    void btnStartOverAction();
    void leftBarButtonClickedWithSender(ui::BarButtonItem& sender) override;
    void playerDidFinishPlaying();
    void appMovedToBackgroundMain();

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;

private:
    void registerOutletsAndActions();
    void setTexts();
    void countView();
    void setupPlayer();
    void showPlayState();
    void itemStatusChanged(PlayerItemStatus status);
    void observeEnd(const PlayerItem& item);
    // Runs with the file that leaves the application: the watermarked copy or the video itself.
    void withOutgoingFile(std::function<void(const std::filesystem::path&)> use);
    // Files that leave carry the library movie's name, the watermarked copy included.
    std::filesystem::path outgoingName() const;
    void share(const std::filesystem::path& file);
    void saveToPhotoLibrary(const std::filesystem::path& file);
    void confirmDeleteWithAlert();
    void deleteVideo();
    void goBack();

    std::shared_ptr<PlayerItem> firstItem_;
    PlayerItem::ObserverToken statusObservation_ = 0;
    ScopedObservation endObservation_;
    ScopedObservation backgroundObservation_;
};

}  // namespace zanvio
