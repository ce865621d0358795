/*
 * Shows the saved videos as a grid and leads into the making flow once the camera question is
 * settled. listLibrary fills parallel vectors, and the grid's data source methods and
 * didSelectItem read them by index, so they must change together. A home page notification or a
 * deletion reported by PhotoVC lists the library again. The create button goes through
 * accessCheck, afterCameraGranted and goToMakingFlow in that order, with an explanation panel put
 * in front when needed. Permission answers come back through the main queue with a weak reference
 * to the screen.
 */
#include "library/screens/home_vc.h"

#include <cmath>

#include "base/log.h"
#include "base/main_queue.h"
#include "library/video_library.h"
#include "services/permissions.h"
#include "shell/device.h"
#include "shell/localization.h"
#include "shell/routes.h"
#include "shell/user_defaults.h"
#include "ui/application.h"
#include "ui/navigation_controller.h"
#include "ui/storyboard.h"

namespace zanvio {

HomeVC::HomeVC() : ParentViewController("HomeVC") {
    btnOkay.setKeyEquivalent(ui::KeyEquivalent::enter);
    btnCreateVideo.setKeyEquivalent(ui::KeyEquivalent::enter);
    registerAction("btnCreateVideoWithSender", [this](const auto&) { btnCreateVideoWithSender(); });
    registerAction("btnOkayWithSender", [this](const auto&) { btnOkayWithSender(); });
    registerAction("btnSettingsWithSender", [this](const auto&) { btnSettingsWithSender(); });
    registerAction("btnPrankletWithSender", [this](const auto&) { btnPrankletWithSender(); });
    registerAction("btnEmailWithSender", [this](const auto&) { btnEmailWithSender(); });
    viewCameraPermission.hidden.set(true);
}

void HomeVC::viewDidLoad() {
    ParentViewController::viewDidLoad();
    setUp();
}

// Runs at load and again after each deletion, so every step added here has to bear repeating.
void HomeVC::setUp() {
    lblMyLibrary.text.set(localized("KMyLibrary"));
    lblNoVideosFound.text.set(localized("KNoVideoFound"));
    lblHomeDesc.text.set(localized("KHomeDesc"));
    btnCreateVideo.setTitleForAllStates(localized("KCreateVideo"));
    btnOkay.setTitleForAllStates(localized("KOKAY"));
    if (auto* navigation = navigationController()) {
        navigation->navigationBar.hidden.set(true);
    }
    collPhotos.registerCell("LayoutCollCell", [] { return std::make_shared<LayoutCollCell>(); });
    collPhotos.dataSource = this;
    collPhotos.contentInsetBottom.set(100.0);
    collPhotos.alwaysBounceVertical.set(true);
    listLibrary();
    homePageUpdates_ = ScopedObservation(NotificationCenter::defaultCenter(), kHomePageDataUpdated,
                                         [this](const auto& userInfo) { handleHomePageUpdate(userInfo); });
}

// Each thumbnail is moved into a shared, read-only image, which the tile and the opened PhotoVC
// can then both hold without copying pixels. All vectors are replaced before reloadData, because
// the grid answers from them.
void HomeVC::listLibrary() {
    VideoLibraryListing listing = loadVideoLibrary();
    arrPhotos.clear();
    for (auto& thumbnail : listing.arrPhotos) {
        arrPhotos.push_back(std::make_shared<const RgbaImage>(std::move(thumbnail)));
    }
    arrPhotosURLNames = std::move(listing.arrPhotosURLNames);
    arrPhotoNamePrankletApp = std::move(listing.arrPhotoNamePrankletApp);
    collPhotos.reloadData();
    showLibraryOrEmptyState();
}

// One of the two views is visible at a time, so this has to follow every change to arrPhotos.
void HomeVC::showLibraryOrEmptyState() {
    viewNoVideos.hidden.set(!arrPhotos.empty());
    viewMyLibrary.hidden.set(arrPhotos.empty());
}

// PhotoVC calls this once the file is gone. The old index would point into the former list, so it
// goes back to -1 before setUp lists what remains.
void HomeVC::didDeleteVideo() {
    arrPhotos.clear();
    arrPhotosURLNames.clear();
    arrPhotoNamePrankletApp.clear();
    selectedIndex = -1;
    setUp();
}

// The source matters to the log line alone; a notification without one still refreshes the list.
void HomeVC::handleHomePageUpdate(const NotificationCenter::UserInfo& userInfo) {
    const auto source = userInfo.find(kNotificationSourceKey);
    logDebug("Home page update received! Source: " + (source == userInfo.end() ? std::string("unknown") : source->second));
    listLibrary();
}

int HomeVC::numberOfItems(ui::CollectionView& /*collectionView*/) {
    return static_cast<int>(arrPhotos.size());
}

std::shared_ptr<ui::CollectionViewCell> HomeVC::cellForItem(ui::CollectionView& collectionView, int item) {
    auto cell = std::dynamic_pointer_cast<LayoutCollCell>(collectionView.dequeueReusableCell("LayoutCollCell"));
    // An index outside the list gives back the tile without a picture, and a failed cast gives
    // back null.
    if (!cell || item < 0 || item >= static_cast<int>(arrPhotos.size())) {
        return cell;
    }
    // A reused tile may still carry another video's picture, so the image is set on each call.
    cell->imgLayout.image.set(ui::ImageRef::of(arrPhotos[static_cast<size_t>(item)]));
    cell->imgLayout.contentMode.set("scaleAspectFill");
    cell->imgLayout.cornerRadius.set(16.0);
    return cell;
}

ImageSize HomeVC::sizeForItem(ui::CollectionView& collectionView, int /*item*/) {
    // Three tiles and two gaps share the row, and truncating keeps them from overflowing it. With
    // width 390, insets of 16 and spacing 10, 338 is left, a third is 112.67 and the tile gets
    // 112; three tiles and two gaps then take 356 of the 358 available.
    const double available = collectionView.width - collectionView.sectionInsetLeft - collectionView.sectionInsetRight -
                             2.0 * collectionView.minimumInteritemSpacing;
    const int width = static_cast<int>(std::trunc(available / 3.0));
    // The height is fixed per device kind and does not follow the computed width.
    return {width, isPad() ? 270 : 137};
}

void HomeVC::didSelectItem(ui::CollectionView& /*collectionView*/, int item) {
    if (item < 0 || item >= static_cast<int>(arrPhotosURLNames.size())) {
        return;
    }
    selectedIndex = item;
    auto photo = ui::instantiateFromNib<PhotoVC>("PhotoVC");
    if (!photo) {
        return;
    }
    // These fields are filled before the push because PhotoVC reads the picture and path in
    // viewDidLoad.
    photo->imageMain = arrPhotos[static_cast<size_t>(item)];
    photo->moviePath = arrPhotosURLNames[static_cast<size_t>(item)];
    // The delegate is held weakly, so the photo screen does not keep this one alive.
    // shared_from_this needs this screen to be owned by a shared_ptr, as the registered factory
    // makes it.
    photo->delegate = std::static_pointer_cast<HomeVC>(shared_from_this());
    auto* top = ui::Application::shared().keyWindow().topMostViewController();
    if (top && top->navigationController()) {
        top->navigationController()->pushViewController(std::move(photo), true);
    }
}

void HomeVC::btnCreateVideoWithSender() {
    auto& permissions = Permissions::shared();
    // While the camera is undecided and the flag is unset, our own panel comes before the system
    // question; its Okay button then continues to accessCheck.
    if (!UserDefaults::standard().boolForKey(kIsCameraPermissionShown) &&
        permissions.status(Permission::camera) == PermissionStatus::notDetermined) {
        lblCameraPermissionText.text.set(localized("KEnableCamera"));
        viewCameraPermission.hidden.set(false);
        return;
    }
    accessCheck();
}

// Sorts the camera status into three ways on: a refusal shows the panel that points to the
// settings, a grant continues at once, and an undecided status asks the user.
void HomeVC::accessCheck() {
    auto& permissions = Permissions::shared();
    switch (permissions.status(Permission::camera)) {
        case PermissionStatus::restricted:
        case PermissionStatus::denied:
            lblCameraPermissionText.text.set(localized("KCameraDisableEnable"));
            viewCameraPermission.hidden.set(false);
            return;
        case PermissionStatus::authorized:
        case PermissionStatus::limited:
            afterCameraGranted(false);
            return;
        case PermissionStatus::notDetermined:
            break;
    }
    auto weak = weakSelf<HomeVC>();
    permissions.request(Permission::camera, [weak](PermissionStatus status) {
        // The screen is touched only on the main queue, and the weak reference lets it go away
        // while the question is open.
        MainQueue::shared().async(weak, [status](HomeVC& screen) {
            if (status != PermissionStatus::authorized) {
                // A refusal ends the attempt here. With the flag stored, the next tap skips the
                // first explanation and goes straight to accessCheck.
                UserDefaults::standard().set(kIsCameraPermissionShown, true);
                return;
            }
            screen.afterCameraGranted(true);
        });
    });
}

// The microphone never blocks the making flow: the voice picker explains a refusal itself.
void HomeVC::afterCameraGranted(bool storeShown) {
    auto& permissions = Permissions::shared();
    // Any decided status passes, a refusal included; only an undecided microphone is asked for.
    if (permissions.status(Permission::microphone) != PermissionStatus::notDetermined) {
        if (storeShown) {
            UserDefaults::standard().set(kIsCameraPermissionShown, true);
        }
        goToMakingFlow();
        return;
    }
    auto weak = weakSelf<HomeVC>();
    permissions.request(Permission::microphone, [weak, storeShown](PermissionStatus /*status*/) {
        MainQueue::shared().async(weak, [storeShown](HomeVC& screen) {
            // The flag waits for the microphone answer, whatever it is, and is stored before the
            // making flow opens.
            if (storeShown) {
                UserDefaults::standard().set(kIsCameraPermissionShown, true);
            }
            screen.goToMakingFlow();
        });
    });
}

void HomeVC::goToMakingFlow() {
    // The navigation controller is looked up when the queued work runs, not when it is queued,
    // since the screen may have left its stack in between.
    MainQueue::shared().async(weakSelf<HomeVC>(), [](HomeVC& screen) {
        if (!screen.navigationController()) {
            return;
        }
        Routes::shared().openMakingFlow(screen);
    });
}

// One button serves both texts of the panel. A refused camera or a denied microphone leads to the
// settings page, as asking again would not help; otherwise the flow resumes in accessCheck.
void HomeVC::btnOkayWithSender() {
    viewCameraPermission.hidden.set(true);
    auto& permissions = Permissions::shared();
    const auto camera = permissions.status(Permission::camera);
    if (camera == PermissionStatus::restricted || camera == PermissionStatus::denied ||
        permissions.status(Permission::microphone) == PermissionStatus::denied) {
        openSettingsPage();
        return;
    }
    accessCheck();
}

void HomeVC::openSettingsPage() {
    // Nothing of this screen is captured, so the page opens even if the screen is gone by then.
    MainQueue::shared().async([] { ui::Application::shared().openURL(ui::Application::openSettingsURLString); });
}

void HomeVC::btnSettingsWithSender() {
    Routes::shared().openSettings(*this, Routes::Placement::onStack);
}

void HomeVC::btnPrankletWithSender() {
    Routes::shared().openPromotion(*this);
}

}  // namespace zanvio
