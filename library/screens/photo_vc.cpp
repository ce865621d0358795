/*
 * Plays one finished movie without its end card and lets the user save, share or delete it. The
 * caller sets the path, picture and comeFromCapture before the view loads, because viewDidLoad
 * builds the player and layout from them. The movie is loaded first to learn its length, then
 * itemStatusChanged swaps in a second item that stops early. Saving and sharing both pass through
 * withOutgoingFile, which hands on the movie or a watermarked copy made in the background.
 * Deletion is reported to the delegate, or by notification when there is none.
 */
#include "library/screens/photo_vc.h"

#include <cmath>

#include "audio/audio_session.h"
#include "base/log.h"
#include "base/main_queue.h"
#include "base/url_text.h"
#include "library/video_library.h"
#include "library/watermarked_copy.h"
#include "services/permissions.h"
#include "services/photo_library.h"
#include "shell/device.h"
#include "shell/extension_bundle.h"
#include "shell/localization.h"
#include "shell/rating_prompt.h"
#include "shell/routes.h"
#include "shell/user_defaults.h"
#include "ui/activity_view_controller.h"
#include "ui/alert_controller.h"
#include "ui/navigation_controller.h"

namespace zanvio {

namespace {

// The finished movie ends with a card of this many seconds that playback here leaves out.
constexpr double kEndCardSeconds = 3.0;

// Whole seconds, as the player's time scale of 1 rounds them; 0 when there is nothing left.
double endTimeWithoutEndCard(double duration) {
    // A movie of 12.4 seconds gives 9.4 and so 9; one of 2.5 gives -0.5 and so 0. A length that is
    // not a finite number gives 0 as well.
    const double end = duration - kEndCardSeconds;
    return std::isfinite(end) && end >= 0.0 ? std::round(end) : 0.0;
}

}  // namespace

PhotoVC::PhotoVC() : ParentViewController("PhotoVC") {
    registerOutletsAndActions();
    btnDone.setTitleForAllStates("\U00100212");
    btnDone.setImageForAllStates(ui::ImageRef::named("ic_done"));
    btnBackOrHome.setImageForAllStates(ui::ImageRef::named("ic_back"));
    // The icon shows what a tap does: play while paused, pause while playing.
    btnPlayAction.image.set(ui::ImageRef::named("ic_play"));
    btnPlayAction.selectedImage.set(ui::ImageRef::named("ic_pause"));
    btnRelayAction.setImageForAllStates(ui::ImageRef::named("ic_replay"));
    viewDelete.hidden.set(true);
    // Hidden also means that no copy is being made, which withOutgoingFile tests, so the view has
    // to start hidden.
    viewPreparingCopy.hidden.set(true);
    lblWaterMark.text.set("Zanvio");
    lblWaterMark.fontName.set("GeneralSans-Bold");
    // The preview is measured in the picture's own pixels, as the copy draws it; the drawing
    // side scales it with the picture, so it shows where and how large the copy will carry it.
    lblWaterMark.fontSize.set(kWatermarkPointSize);
    // Both constraints get the same margin; viewDidLoad activates the one that fits how the screen
    // was opened.
    bottomOfWatermarkWithCreateAnother.constant.set(kWatermarkBottomMargin);
    bottomOfWatermarkWithSuperView.constant.set(kWatermarkBottomMargin);
    lblWaterMark.textColor.set({1.0, 1.0, 1.0, 0.5});
    // The preview starts hidden and afterwards changes only together with the selection of
    // btnWaterMark.
    lblWaterMark.hidden.set(true);
    playerView.tag.set(909);
    // The tag tells btnDownloadActions which button was pressed: 1 saves and 2 shares.
    btnSaveToPhotos.tag.set(1);
    btnSaveToPhotos.setImageForAllStates(ui::ImageRef::named("ic_download"));
    btnShare.tag.set(2);
    btnShare.setImageForAllStates(ui::ImageRef::named("ic_share"));
    playerView.videoGravity.set("resizeAspectFill");
}

void PhotoVC::registerOutletsAndActions() {
    btnBackOrHome.setKeyEquivalent(ui::KeyEquivalent::escape);
    btnCancel.setKeyEquivalent(ui::KeyEquivalent::escape);
    registerAction("btnPlayerActionHandler", [this](const auto&) { btnPlayerActionHandler(); });
    registerAction("btnRePlayerActionHandler", [this](const auto&) { btnRePlayerActionHandler(); });
    registerAction("handleTapForPlayerControls", [this](const auto&) { handleTapForPlayerControls(); });
    registerAction("btnWaterMark", [this](const auto&) { btnWaterMarkAction(); });
    // The one action here that needs its event, because two buttons share it and differ by tag.
    registerAction("btnDownloadActions", [this](const ui::ActionEvent& event) { btnDownloadActions(event.senderTag()); });
    registerAction("btnDeleteVideo", [this](const auto&) { btnDeleteVideo(); });
    registerAction("btnCancel", [this](const auto&) { btnCancelAction(); });
    registerAction("btnDelete", [this](const auto&) { btnDeleteAction(); });
    registerAction("btnBack", [this](const auto&) { btnBack(); });
    registerAction("btnCreateAnother", [this](const auto&) { btnCreateAnotherAction(); });
    registerAction("btnStartOver", [this](const auto&) { btnStartOverAction(); });
}

void PhotoVC::setTexts() {
    btnAllPhotos.setTitleForAllStates(localized("KBack"));
    lblWaterMarkText.text.set(localized("KWaterMark"));
    btnCreateAnother.setTitleForAllStates(localized("KCreateAnother"));
    btnStartOver.setTitleForAllStates(localized("KStartOver"));
    lblDeleteVideo.text.set(localized("KDeleteVideo"));
    lblAreYouSure.text.set(localized("KAreYouSure"));
    btnCancel.setTitleForAllStates(localized("KCancel"));
    btnDelete.setTitleForAllStates(localized("KDelete"));
    btnSaveToPhotos.setTitleForAllStates(localized("KSave"));
    btnShare.setTitleForAllStates(localized("KShare"));
    lblPreparingCopy.text.set(localized("KPreparingVideo"));
}

void PhotoVC::viewDidLoad() {
    ParentViewController::viewDidLoad();
    imgMain.image.set(ui::ImageRef::of(imageMain));
    // Replay makes no sense before the first play, so it appears after the first use of the play
    // button or after a move to the background.
    btnRelayAction.hidden.set(true);
    setTexts();
    setupPlayer();
    // Registered on load and dropped in viewDidDisappear.
    backgroundObservation_ = ScopedObservation(NotificationCenter::defaultCenter(), ui::kApplicationDidEnterBackground,
                                               [this](const auto&) { appMovedToBackgroundMain(); });
    // A movie that was just recorded offers another recording and a home button; one opened from
    // the library offers a plain way back. The two branches set the same outlets, so a change to
    // one usually needs its counterpart in the other.
    if (comeFromCapture) {
        viewCreateAnother.hidden.set(false);
        bottomOfWatermarkWithCreateAnother.active.set(true);
        bottomOfWatermarkWithSuperView.active.set(false);
        topOfVideo.constant.set(10.0);
        btnBackOrHome.setImageForAllStates(ui::ImageRef::named("ic_home"));
        viewHeaderLine.hidden.set(true);
        viewHeader.backgroundColor.set(Color::clear());
        // The home screen further down the stack was filled before this movie existed, so it is
        // told to list again.
        NotificationCenter::defaultCenter().post(kHomePageDataUpdated, {{kNotificationSourceKey, "PhotoVC"}});
        countView();
    } else {
        viewCreateAnother.hidden.set(true);
        bottomOfWatermarkWithCreateAnother.active.set(false);
        bottomOfWatermarkWithSuperView.active.set(true);
        topOfVideo.constant.set(72.0);
        btnBackOrHome.setImageForAllStates(ui::ImageRef::named("ic_back"));
        viewHeaderLine.hidden.set(false);
        viewHeader.backgroundColor.set(Color::white());
    }
    playerControlContainer.hidden.set(false);
}

// Reached only for a movie that was just made, so opening one from the library does not raise the
// count.
void PhotoVC::countView() {
    auto& defaults = UserDefaults::standard();
    const int64_t count = defaults.integerForKey(kVideoWatchCount) + 1;
    defaults.set(kVideoWatchCount, count);
}

// Without a path no player is made and player stays null, which is why the other methods test it
// first.
void PhotoVC::setupPlayer() {
    if (!moviePath) {
        return;
    }
    auto& session = AudioSession::sharedInstance();
    std::string error;
    // A session error is logged and the setup goes on. If the category is refused, activation is
    // not tried.
    if (!session.setCategory(AudioSession::Category::playback,
                             AudioSession::allowBluetooth | AudioSession::defaultToSpeaker, &error) ||
        !session.setActive(true, &error)) {
        logError("Audio session error: " + error);
    }
    firstItem_ = PlayerItem::create(*moviePath);
    // The observer is added before the player takes the item, so that a status change caused by
    // loading is not missed. It holds the screen weakly because it may be called late.
    statusObservation_ = firstItem_->addStatusObserver(
        [weak = weakSelf<PhotoVC>()](PlayerItemStatus now, PlayerItemStatus /*before*/) {
            if (auto screen = weak.lock()) {
                screen->itemStatusChanged(now);
            }
        });
    player = MediaPlayer::create(firstItem_);
    player->setFrameHandler([weak = weakSelf<PhotoVC>()](std::shared_ptr<const RgbaImage> frame) {
        if (auto screen = weak.lock()) {
            screen->playerView.frame.set(ui::ImageRef::of(std::move(frame)));
        }
    });
    observeEnd(*firstItem_);
    gradientImageView.userInteractionEnabled.set(true);
    // Playback waits for the user's tap.
    player->pause();
}

// The length is known only once the first item is ready, so the end time cannot be set earlier. A
// length of 20.3 seconds gives an end time of 17.
void PhotoVC::itemStatusChanged(PlayerItemStatus status) {
    switch (status) {
        case PlayerItemStatus::readyToPlay: {
            playbackEndTime = endTimeWithoutEndCard(firstItem_->duration());
            // A fresh item over the same movie takes the end time. The status observer stays on
            // firstItem_, so this item becoming ready does not start another swap.
            auto item = PlayerItem::create(*moviePath);
            item->setForwardPlaybackEndTime(*playbackEndTime);
            player->replaceCurrentItem(item);
            // The end must now be watched on the new item; the observation of the first would
            // ignore it by its identifier.
            observeEnd(*item);
            break;
        }
        case PlayerItemStatus::failed:
            logError("Failed to load video: " + firstItem_->error());
            break;
        case PlayerItemStatus::unknown:
            logWarning("Unknown status");
            break;
    }
}

// The notification is shared by all player items, so the handler compares identifiers and reacts
// to this one alone. Assigning endObservation_ replaces the earlier observation, which leaves one
// item watched at a time.
void PhotoVC::observeEnd(const PlayerItem& item) {
    endObservation_ = ScopedObservation(NotificationCenter::defaultCenter(), kPlayerItemDidPlayToEndTime,
                                        [this, identifier = item.identifier()](const NotificationCenter::UserInfo& info) {
                                            const auto found = info.find(kPlayerItemKey);
                                            if (found != info.end() && found->second == identifier) {
                                                playerDidFinishPlaying();
                                            }
                                        });
}

void PhotoVC::btnPlayerActionHandler() {
    if (!player) {
        return;
    }
    // A rate of 0 means paused. After a player error the tap also tries to play, whatever the rate
    // says.
    if (player->rate() == 0.0f || !player->error().empty()) {
        player->play();
    } else {
        player->pause();
    }
    showPlayState();
    // The controls fade after either action. The replay button is revealed by the last callback,
    // so it is there when the controls next appear; that callback holds the screen weakly as it
    // may outlast it.
    playerControlContainer.transition(
        1.0, [this] { playerControlContainer.hidden.set(true); },
        [weak = weakSelf<PhotoVC>()] {
            if (auto screen = weak.lock()) {
                screen->btnRelayAction.hidden.set(false);
            }
        });
}

void PhotoVC::btnRePlayerActionHandler() {
    if (!player) {
        return;
    }
    // Rewinding first makes replay start from the beginning at any position, while paused or
    // playing.
    player->seek(0.0);
    player->play();
    showPlayState();
    playerControlContainer.transition(1.0, [this] { playerControlContainer.hidden.set(true); });
}

// Takes the icon from the player's actual rate, so it has to be called after each play, pause or
// seek. Without a player the play icon shows.
void PhotoVC::showPlayState() {
    btnPlayAction.selected.set(player && player->rate() != 0.0f);
}

void PhotoVC::playerDidFinishPlaying() {
    if (player) {
        // Rewound here so that the next tap on play starts at the beginning instead of staying at
        // the end.
        player->seek(0.0);
    }
    showPlayState();
    playerControlContainer.transition(1.0, [this] { playerControlContainer.hidden.set(false); });
}

void PhotoVC::handleTapForPlayerControls() {
    MainQueue::shared().async(weakSelf<PhotoVC>(), [](PhotoVC& screen) {
        screen.playerControlContainer.transition(0.3, [&screen] {
            // The current state is read when the queued work runs, not at the tap, so two quick
            // taps undo each other.
            screen.playerControlContainer.hidden.set(!screen.playerControlContainer.hidden);
        });
    });
}

// Pauses without resuming later; the user returns to a paused movie and can continue or replay it.
void PhotoVC::appMovedToBackgroundMain() {
    if (player) {
        player->pause();
    }
    showPlayState();
    btnRelayAction.hidden.set(false);
}

void PhotoVC::viewWillAppear(bool animated) {
    ParentViewController::viewWillAppear(animated);
    // Brings the controls back if they had faded before the screen was covered.
    if (player) {
        playerControlContainer.hidden.set(false);
    }
}

void PhotoVC::viewDidDisappear(bool /*animated*/) {
    endObservation_.reset();
    backgroundObservation_.reset();
    // A token of 0 means no observer is registered, so a second call removes nothing.
    if (firstItem_ && statusObservation_) {
        firstItem_->removeStatusObserver(statusObservation_);
        statusObservation_ = 0;
    }
}

// Both flags flip in one step. withOutgoingFile reads the button while the user sees the label, so
// they must agree for the file to match the preview.
void PhotoVC::btnWaterMarkAction() {
    btnWaterMark.selected.set(!btnWaterMark.selected);
    lblWaterMark.hidden.set(!lblWaterMark.hidden);
}

void PhotoVC::btnDownloadActions(int tag) {
    if (tag == 1) {
        // The actions capture this directly, which holds because withOutgoingFile runs them either
        // at once or while it keeps the screen locked.
        withOutgoingFile([this](const auto& file) { saveToPhotoLibrary(file); });
    } else {
        withOutgoingFile([this](const auto& file) { share(file); });
    }
}

void PhotoVC::withOutgoingFile(std::function<void(const std::filesystem::path&)> use) {
    if (!moviePath) {
        return;
    }
    // Without the watermark the library movie itself is handed on, immediately and with no copy.
    if (!btnWaterMark.selected) {
        use(*moviePath);
        return;
    }
    // One copy at a time: a second would write the same file while the first is made.
    if (!viewPreparingCopy.hidden) {
        return;
    }
    viewPreparingCopy.hidden.set(false);
    makeWatermarkedCopy(*moviePath, screenScale(),
                        [weak = weakSelf<PhotoVC>(), use = std::move(use)](std::optional<std::filesystem::path> copy) {
                            // The lock keeps the screen alive while use runs; if the screen is
                            // already gone, the finished copy is not passed on.
                            auto screen = weak.lock();
                            if (!screen) {
                                return;
                            }
                            // Hidden before the result is looked at, so a failed copy also clears
                            // the way for another try. On failure use is not called.
                            screen->viewPreparingCopy.hidden.set(true);
                            if (copy) {
                                use(*copy);
                            }
                        });
}

void PhotoVC::share(const std::filesystem::path& file) {
    const ui::ShareSheetTexts texts{localized("KShareVideo"), localized("KSaveACopy"), localized("KOpenWith"),
                                    localized("KClose"), localized("KSavedAs")};
    // A watermarked copy leaves under the library movie's name.
    auto sheet = std::make_shared<ui::ActivityViewController>(std::vector<std::filesystem::path>{file}, texts,
                                                              std::vector<std::filesystem::path>{outgoingName()});
    sheet->excludedActivityTypes = {"airDrop", "postToFacebook"};
    sheet->completionWithItemsHandler = [](bool completed) {
        // Closing the sheet without sharing does not bring up the rating request.
        if (completed) {
            askForRatingAfterKeepingAMovie();
        }
    };
    present(std::move(sheet), true);
}

// Empty when no movie is set.
std::filesystem::path PhotoVC::outgoingName() const {
    return moviePath ? moviePath->filename() : std::filesystem::path{};
}

void PhotoVC::saveToPhotoLibrary(const std::filesystem::path& file) {
    auto weak = weakSelf<PhotoVC>();
    // The name is worked out now and captured by value, because the answer may come when the
    // screen no longer exists.
    Permissions::shared().request(Permission::videosFolder, [weak, file, name = outgoingName()](PermissionStatus status) {
        // Limited access is enough to save. Any other answer shows an alert that offers the
        // settings page.
        if (status != PermissionStatus::authorized && status != PermissionStatus::limited) {
            MainQueue::shared().async(weak, [](PhotoVC& screen) {
                auto alert = std::make_shared<ui::AlertController>(localized("KPermissionNeeded"), localized("KAllowPhotoAccess"));
                alert->addAction({localized("KCancel"), ui::AlertActionStyle::cancel, {}});
                alert->addAction({localized("KGoToSettings"), ui::AlertActionStyle::normal, [] {
                                      ui::Application::shared().openURL(ui::Application::openSettingsURLString);
                                  }});
                screen.present(alert, true);
            });
            return;
        }
        // Saving does not need the screen, so it goes ahead even if the user has left; only the
        // message about the result is dropped then.
        PhotoLibrary::shared().saveVideo(file, [weak](bool ok, const std::string& error, const std::filesystem::path& saved) {
            MainQueue::shared().async(weak, [ok, error, saved](PhotoVC& screen) {
                if (ok) {
                    logLine("Video saved to Photos successfully!");
                    screen.tellSaved(saved);
                } else {
                    logError("Error saving video: " + error);
                    showAlert(screen, localized("KError"), localized("KNotSaveVideo") + " " + error, localized("KOKAY"));
                }
            });
        }, name);
    });
}

// Where the copy went, with a way to open its folder; the rating request waits until this is read.
void PhotoVC::tellSaved(const std::filesystem::path& saved) {
    auto alert = std::make_shared<ui::AlertController>(
        localized("KSaved"), localized("KVideoSaved") + "\n" + saved.filename().string() + "\n" + saved.parent_path().string());
    alert->addAction({localized("KOkay"), ui::AlertActionStyle::cancel, [] { askForRatingAfterKeepingAMovie(); }});
    // The folder is captured by value because the button is pressed long after this method has
    // returned.
    alert->addAction({localized("KShowInFolder"), ui::AlertActionStyle::normal, [folder = saved.parent_path()] {
                          ui::Application::shared().openURL(fileURLText(folder));
                          askForRatingAfterKeepingAMovie();
                      }});
    present(std::move(alert), true);
}

// Only opens the question; the movie is removed when btnDeleteAction confirms it, and
// btnCancelAction closes the question again.
void PhotoVC::btnDeleteVideo() {
    viewDelete.hidden.set(false);
}

void PhotoVC::btnCancelAction() {
    viewDelete.hidden.set(true);
}

void PhotoVC::btnDeleteAction() {
    deleteVideo();
}

void PhotoVC::deleteVideo() {
    // If the file cannot be deleted, nobody is told and both the screen and the question stay.
    // Listeners hear of it only after the file is gone, since they list the library again at once.
    if (!moviePath || !deleteVideoFile(*moviePath)) {
        return;
    }
    if (auto listener = delegate.lock()) {
        listener->didDeleteVideo();
    } else {
        // Opened after a recording, the screen has no delegate; the home screen below still lists
        // the movie until told.
        NotificationCenter::defaultCenter().post(kHomePageDataUpdated, {{kNotificationSourceKey, "PhotoVC"}});
    }
    viewDelete.hidden.set(true);
    // One step back, which is the home screen for a library movie and the capture screen for a new
    // one.
    goBack();
}

void PhotoVC::goBack() {
    if (auto* navigation = navigationController()) {
        navigation->popViewController(true);
    }
}

// After a recording this goes past the capture screen to the root, matching the home icon; from
// the library it goes back a single step.
void PhotoVC::btnBack() {
    auto* navigation = navigationController();
    if (!navigation) {
        return;
    }
    if (comeFromCapture) {
        navigation->popToRootViewController(true);
    } else {
        navigation->popViewController(true);
    }
}

// Back to the capture screen, ready for the next recording.
void PhotoVC::btnCreateAnotherAction() {
    if (auto* navigation = navigationController()) {
        navigation->popViewController(true);
    }
}

void PhotoVC::btnStartOverAction() {
    Routes::shared().restartMakingFlow(*this);
}

void PhotoVC::leftBarButtonClickedWithSender(ui::BarButtonItem& /*sender*/) {
    // Closes a presented screen, where btnBack instead pops one from the navigation stack.
    dismiss(true);
}

}  // namespace zanvio
