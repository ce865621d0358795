/*
 * Ties the grid of saved videos to the data behind it. HomeVC is both the collection view's data
 * source and the delegate of PhotoVC, so the grid asks it for tiles and a deletion in PhotoVC
 * makes it list again. The public button methods start the work, and the private ones carry the
 * permission steps through to the making flow.
 */
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "base/notification_center.h"
#include "library/screens/photo_vc.h"
#include "shell/parent_view_controller.h"
#include "ui/collection_view.h"

namespace zanvio {

// A grid tile of the library: one thumbnail.
class LayoutCollCell : public ui::CollectionViewCell {
public:
    // The base class gets the same name under which setUp registers the tile and cellForItem
    // dequeues it.
    LayoutCollCell() : ui::CollectionViewCell("LayoutCollCell") { registerOutlet("imgLayout", imgLayout); }
    ui::ImageView imgLayout;
};

// The home screen: the library as a grid, newest first, and the way into the making flow.
class HomeVC : public ParentViewController, public PhotoVCDelegate, public ui::CollectionViewDataSource {
public:
    HomeVC();

    // Entry i of this vector and of the next two belongs to the same video.
    std::vector<std::shared_ptr<const RgbaImage>> arrPhotos;
    std::vector<std::filesystem::path> arrPhotosURLNames;
    std::vector<std::string> arrPhotoNamePrankletApp;
    // The last tapped tile, or -1 before a tap and after a deletion.
    int selectedIndex = -1;

    ZANVIO_OUTLET(ui::CollectionView, collPhotos);
    ZANVIO_OUTLET(ui::View, viewMyLibrary);
    ZANVIO_OUTLET(ui::View, viewNoVideos);
    ZANVIO_OUTLET(ui::View, viewCameraPermission);
    ZANVIO_OUTLET(ui::Label, lblCameraPermissionText);
    ZANVIO_OUTLET(ui::Button, btnOkay);
    ZANVIO_OUTLET(ui::Label, lblMyLibrary);
    ZANVIO_OUTLET(ui::Label, lblNoVideosFound);
    ZANVIO_OUTLET(ui::Label, lblHomeDesc);
    ZANVIO_OUTLET(ui::Button, btnCreateVideo);

    void btnCreateVideoWithSender();
    void btnOkayWithSender();
    void btnSettingsWithSender();
    void btnPrankletWithSender();
    void btnEmailWithSender() {}
    void handleHomePageUpdate(const NotificationCenter::UserInfo& userInfo);

    void didDeleteVideo() override;

    int numberOfItems(ui::CollectionView& collectionView) override;
    std::shared_ptr<ui::CollectionViewCell> cellForItem(ui::CollectionView& collectionView, int item) override;
    ImageSize sizeForItem(ui::CollectionView& collectionView, int item) override;
    void didSelectItem(ui::CollectionView& collectionView, int item) override;

protected:
    void viewDidLoad() override;

private:
    void setUp();
    void listLibrary();
    void showLibraryOrEmptyState();
    void accessCheck();
    // storeShown is true when the user has just granted the camera in answer to a request.
    void afterCameraGranted(bool storeShown);
    void goToMakingFlow();
    void openSettingsPage();

    // Its handler captures this directly, so the observation must not outlive the screen.
    ScopedObservation homePageUpdates_;
};

}  // namespace zanvio
