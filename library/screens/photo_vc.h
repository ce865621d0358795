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

    ZANVIO_OUTLET(ui::ImageView, imgMain);
    ZANVIO_OUTLET(ui::View, playerViewContainer);
    ZANVIO_OUTLET(ui::PlayerView, playerView);
    ZANVIO_OUTLET(ui::View, playerControlContainer);
    ZANVIO_OUTLET(ui::Button, btnPlayAction);
    ZANVIO_OUTLET(ui::Button, btnRelayAction);
    ZANVIO_OUTLET(ui::ImageView, gradientImageView);
    ZANVIO_OUTLET(ui::View, viewHeader);
    ZANVIO_OUTLET(ui::View, viewHeaderLine);
    ZANVIO_OUTLET(ui::Button, btnBackOrHome);
    ZANVIO_OUTLET(ui::View, viewCreateAnother);
    ZANVIO_OUTLET(ui::Button, btnCreateAnother);
    ZANVIO_OUTLET(ui::Button, btnStartOver);
    ZANVIO_OUTLET(ui::View, viewDelete);
    ZANVIO_OUTLET(ui::Label, lblDeleteVideo);
    ZANVIO_OUTLET(ui::Label, lblAreYouSure);
    ZANVIO_OUTLET(ui::Button, btnCancel);
    ZANVIO_OUTLET(ui::Button, btnDelete);
    ZANVIO_OUTLET(ui::Label, lblWaterMark);
    ZANVIO_OUTLET(ui::Label, lblWaterMarkText);
    ZANVIO_OUTLET(ui::Button, btnWaterMark);
    ZANVIO_OUTLET(ui::Button, btnAllPhotos);
    ZANVIO_OUTLET(ui::Button, btnDone);
    // The save and share buttons send btnDownloadActions with their tags.
    ZANVIO_OUTLET(ui::Button, btnSaveToPhotos);
    ZANVIO_OUTLET(ui::Button, btnShare);
    // Shown while the watermarked copy is made, which takes a few seconds.
    ZANVIO_OUTLET(ui::View, viewPreparingCopy);
    ZANVIO_OUTLET(ui::Label, lblPreparingCopy);
    ZANVIO_OUTLET(ui::LayoutConstraint, topOfVideo, 72.0);
    ZANVIO_OUTLET(ui::LayoutConstraint, bottomOfWatermarkWithCreateAnother, 0.0, false);
    ZANVIO_OUTLET(ui::LayoutConstraint, bottomOfWatermarkWithSuperView, 0.0, true);

    // Actions; those named like an outlet carry "Action" after the name.
    void btnPlayerActionHandler();
    void btnRePlayerActionHandler();
    void handleTapForPlayerControls();
    void btnWaterMarkAction();
    void btnDownloadActions(int tag);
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
    void tellSaved(const std::filesystem::path& saved);
    void deleteVideo();
    void goBack();

    std::shared_ptr<PlayerItem> firstItem_;
    PlayerItem::ObserverToken statusObservation_ = 0;
    ScopedObservation endObservation_;
    ScopedObservation backgroundObservation_;
};

}  // namespace zanvio
