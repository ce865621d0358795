/*
 * Drives the home screen through its views and named actions, inside a navigation stack in the
 * application's key window, and checks what ends up on display. Videos are files written into the
 * screen environment's documents folder. The screen lists them when it is shown and again when
 * kHomePageDataUpdated is posted, so a test either writes its movies first or posts afterwards.
 * Permission answers are planted before the action that needs them, and work put on the main queue
 * waits until the test drains it. A request for the making flow ends in a counting Routes object,
 * while the playback screen is really pushed on the stack.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "base/log.h"
#include "base/notification_center.h"
#include "library/screens/home_vc.h"
#include "library/screens/library_screens.h"
#include "library/video_library.h"
#include "services/permissions.h"
#include "services/permission_store.h"
#include "shell/device.h"
#include "shell/localization.h"
#include "shell/parent_view_controller.h"
#include "shell/routes.h"
#include "shell/user_defaults.h"
#include "tests/support/screen_environment.h"
#include "ui/application.h"
#include "ui/navigation_controller.h"

namespace zanvio {
namespace {

namespace fs = std::filesystem;

// Where the home screen asked to go; the screens there belong to other folders.
struct AskedRoutes final : Routes {
    // Counting instead of opening a screen lets a test tell one request from none or from a
    // doubled one.
    void openMakingFlow(ui::ViewController&) override { ++makingFlows; }
    void restartMakingFlow(ui::ViewController&) override {}
    void openSettings(ui::ViewController&, Placement) override {}
    void openPromotion(ui::ViewController&) override {}
    int makingFlows = 0;
};

class HomeScreen : public ::testing::Test {
protected:
    // Member initializers run before this body, so routes_ already points to a recorder when it is
    // installed as the shared one.
    HomeScreen() {
        registerLibraryScreens();
        ui::Application::shared().setSettingsOpener([this] { ++settingsOpened_; });
        Routes::setShared(routes_);
    }
    // The shared routes are global and outlast a single test, so the recorder is taken out before
    // the fixture that owns it goes.
    ~HomeScreen() override { Routes::setShared(nullptr); }

    // Movies written before this call are in the first listing; later ones need the notification.
    // The screen can be checked as soon as this returns, without draining the queue.
    std::shared_ptr<HomeVC> showHome() {
        auto home = std::make_shared<HomeVC>();
        stack_ = std::make_shared<ui::NavigationController>(home);
        ui::Application::shared().keyWindow().setRootViewController(stack_);
        return home;
    }

    // Declared first, so it is built before the stack and destroyed after it; the screens live
    // entirely within the environment.
    testing::ScreenEnvironment screens_;
    std::shared_ptr<ui::NavigationController> stack_;
    std::shared_ptr<AskedRoutes> routes_ = std::make_shared<AskedRoutes>();
    int settingsOpened_ = 0;
};

TEST_F(HomeScreen, EmptyLibraryShowsTheEmptyStateUntilAnUpdateListsNewestFirst) {
    auto home = showHome();
    // The empty-state view and the library view are opposites: with no movies the first shows and
    // the second hides, and the update below swaps them.
    EXPECT_FALSE(home->viewNoVideos.hidden.get());
    EXPECT_TRUE(home->viewMyLibrary.hidden.get());
    EXPECT_EQ(home->collPhotos.numberOfItems.get(), 0);
    EXPECT_TRUE(stack_->navigationBar.hidden.get());
    EXPECT_EQ(home->lblMyLibrary.text.get(), localized("KMyLibrary"));

    // Written while the screen is already up, so these two stay unlisted until the post below.
    screens_.writeMovie("100_Zanvio.mp4");
    screens_.writeMovie("200_Zanvio.mp4");
    // Created before the post, because the message is logged during it; the same capture also
    // serves the second post at the end.
    LogCapture log;
    NotificationCenter::defaultCenter().post(kHomePageDataUpdated, {{kNotificationSourceKey, "PhotoVC"}});
    EXPECT_TRUE(log.contains("Home page update received! Source: PhotoVC"));
    // Stops the test here on a wrong count, since the indexing below would otherwise read past the
    // end.
    ASSERT_EQ(home->arrPhotosURLNames.size(), 2u);
    EXPECT_EQ(home->arrPhotosURLNames[0].filename(), "200_Zanvio.mp4");
    EXPECT_EQ(home->arrPhotosURLNames[1].filename(), "100_Zanvio.mp4");
    EXPECT_EQ(home->arrPhotos.size(), 2u);
    // The three arrays run in parallel: index 1 is the 100 movie in the file names, the pictures
    // and these path strings alike.
    EXPECT_EQ(home->arrPhotoNamePrankletApp[1], (screens_.documents() / "100_Zanvio.mp4").string());
    EXPECT_EQ(home->collPhotos.numberOfItems.get(), 2);
    EXPECT_TRUE(home->viewNoVideos.hidden.get());
    EXPECT_FALSE(home->viewMyLibrary.hidden.get());

    auto cell = std::dynamic_pointer_cast<LayoutCollCell>(home->collPhotos.cellForItem(1));
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->imgLayout.image.get().picture, home->arrPhotos[1]);
    EXPECT_EQ(cell->imgLayout.contentMode.get(), "scaleAspectFill");
    EXPECT_EQ(cell->imgLayout.cornerRadius.get(), 16.0);
    // With two movies the valid indexes are 0 and 1, so index 2 is one past the end and gives no
    // cell.
    EXPECT_EQ(home->collPhotos.cellForItem(2), nullptr);

    // Without user info there is no source to read; the screen must still accept the update and
    // log a fallback word.
    NotificationCenter::defaultCenter().post(kHomePageDataUpdated);
    EXPECT_TRUE(log.contains("Home page update received! Source: unknown"));
}

// The insets value applies to the left and to the right side, so a row loses it twice. The
// expected sizes are whole points.
struct ItemSizeCase {
    double width;
    double insets;
    bool pad;
    int expectedWidth;
    int expectedHeight;
};

class HomeItemSize : public HomeScreen, public ::testing::WithParamInterface<ItemSizeCase> {};

// Three tiles a row at every screen width, the outer ones on the insets: the drawing side lays
// them out from the column count and the spacing, so their sum must be the row exactly.
TEST_P(HomeItemSize, ThreeColumnsTruncatedAndADeviceHeight) {
    const ItemSizeCase& row = GetParam();
    // Set before the screen is built. The tablet flag decides the expected tile height: 270 with
    // it and 137 without it, whatever the phone's width.
    DeviceProfile::override(DeviceProfile{row.width, row.pad ? 1180.0 : 667.0, 2.0, row.pad});
    screens_.writeMovie("100_Zanvio.mp4");
    auto home = showHome();
    home->collPhotos.sectionInsetLeft.set(row.insets);
    home->collPhotos.sectionInsetRight.set(row.insets);
    home->collPhotos.minimumInteritemSpacing.set(10.0);
    // The width goes in last, when the insets and the minimum spacing that share the row with the
    // tiles are already known.
    home->collPhotos.width.set(row.width);
    // Two gaps of 10 come off the row and the rest is split in three, rounded down. For 375
    // without insets that is 355 / 3 = 118.33, so 118; with insets of 5 it is 345 / 3 = 115
    // exactly.
    const ImageSize size = home->sizeForItem(home->collPhotos, 0);
    EXPECT_EQ(size.width, row.expectedWidth);
    EXPECT_EQ(size.height, row.expectedHeight);
    EXPECT_EQ(home->collPhotos.itemWidth.get(), row.expectedWidth);
    EXPECT_EQ(home->collPhotos.columnCount.get(), 3);
    // What rounding down leaves over goes into the gaps. Three tiles of 118 take 354 of 375, and
    // the remaining 21 makes two gaps of 10.5. That is why the spacing may exceed the minimum but
    // not fall below it, and why the sum is compared with a tolerance.
    const double spacing = home->collPhotos.interitemSpacing.get();
    EXPECT_GE(spacing, 10.0);
    EXPECT_NEAR(3 * row.expectedWidth + 2 * spacing, row.width - 2 * row.insets, 1e-9);
}

// The reference phone, an inset, and the grid widths of the home screen (16 points of margin each
// side) on the small, middle and large phones and the tablet.
INSTANTIATE_TEST_SUITE_P(Grid, HomeItemSize,
                         ::testing::Values(ItemSizeCase{375.0, 0.0, false, 118, 137},
                                           ItemSizeCase{375.0, 5.0, false, 115, 137},
                                           ItemSizeCase{820.0, 0.0, true, 266, 270},
                                           ItemSizeCase{288.0, 0.0, false, 89, 137},
                                           ItemSizeCase{343.0, 0.0, false, 107, 137},
                                           ItemSizeCase{358.0, 0.0, false, 112, 137},
                                           ItemSizeCase{382.0, 0.0, false, 120, 137},
                                           ItemSizeCase{788.0, 0.0, true, 256, 270}));

TEST_F(HomeScreen, RefusedCameraStaysHomeAndLaterSendsTheUserToTheSettings) {
    screens_.answerCapturePrompts(false);
    auto home = showHome();
    home->perform("btnCreateVideoWithSender");
    EXPECT_FALSE(home->viewCameraPermission.hidden.get());
    EXPECT_EQ(home->lblCameraPermissionText.text.get(), localized("KEnableCamera"));
    // Running the queue dry proves that the first tap has not left a permission question waiting
    // there.
    screens_.drain();
    EXPECT_EQ(Permissions::shared().status(Permission::camera), PermissionStatus::notDetermined)
        << "the panel comes before the question";

    // The same button has two meanings: while the camera is undecided it leads to the system
    // question, and after a refusal it leads to the settings.
    home->perform("btnOkayWithSender");
    EXPECT_TRUE(home->viewCameraPermission.hidden.get());
    screens_.drain();
    EXPECT_EQ(Permissions::shared().status(Permission::camera), PermissionStatus::denied);
    EXPECT_TRUE(UserDefaults::standard().boolForKey(kIsCameraPermissionShown));
    // A refusal leaves the home screen alone on the stack.
    EXPECT_EQ(stack_->viewControllers().size(), 1u);
    EXPECT_TRUE(home->viewCameraPermission.hidden.get());

    home->perform("btnCreateVideoWithSender");
    EXPECT_FALSE(home->viewCameraPermission.hidden.get());
    EXPECT_EQ(home->lblCameraPermissionText.text.get(), localized("KCameraDisableEnable"));
    // Guards the check above: if both keys had the same text, it could not tell the two panels
    // apart.
    EXPECT_NE(localized("KCameraDisableEnable"), localized("KEnableCamera"));

    home->perform("btnOkayWithSender");
    EXPECT_EQ(settingsOpened_, 0) << "the settings open on the next turn of the main queue";
    screens_.drain();
    EXPECT_EQ(settingsOpened_, 1);
    EXPECT_TRUE(home->viewCameraPermission.hidden.get());
}

TEST_F(HomeScreen, GrantedCameraAsksTheMicrophoneThenGoesOnToTheMakingFlow) {
    std::vector<Permission> asked;
    for (const Permission permission : {Permission::camera, Permission::microphone}) {
        // The permission is captured by value because the loop variable is gone when the prompt
        // runs; the list is captured by reference so that both prompts append to it.
        Permissions::shared().setPrompt(permission, [&asked, permission](std::function<void(bool)> reply) {
            asked.push_back(permission);
            reply(permission == Permission::camera);
        });
    }
    auto home = showHome();
    home->perform("btnCreateVideoWithSender");
    home->perform("btnOkayWithSender");
    screens_.drain();
    // Comparing the whole list checks the order and also that neither permission was asked twice.
    EXPECT_EQ(asked, (std::vector<Permission>{Permission::camera, Permission::microphone}));
    EXPECT_TRUE(UserDefaults::standard().boolForKey(kIsCameraPermissionShown));
    EXPECT_EQ(routes_->makingFlows, 1) << "a refused microphone does not block";
}

TEST_F(HomeScreen, CameraAlreadyAllowedAndMicrophoneDeniedGoStraightOn) {
    // Both answers are stored before the screen appears, so the tap finds them decided and needs
    // neither the panel nor a question.
    PermissionStore::remember("camera", "authorized");
    PermissionStore::remember("microphone", "denied");
    int asked = 0;
    for (const Permission permission : {Permission::camera, Permission::microphone}) {
        Permissions::shared().setPrompt(permission, [&asked](std::function<void(bool)> reply) {
            ++asked;
            // A granted reply would let the flow go on even after a needless question, so the
            // counter is what exposes one.
            reply(true);
        });
    }
    auto home = showHome();
    home->perform("btnCreateVideoWithSender");
    EXPECT_TRUE(home->viewCameraPermission.hidden.get());
    screens_.drain();
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(routes_->makingFlows, 1);
    // Asks whether the key exists, since a stored false would look the same as a missing value
    // through boolForKey.
    EXPECT_FALSE(UserDefaults::standard().hasValue(kIsCameraPermissionShown));
}

TEST_F(HomeScreen, TappingAVideoOpensItAndDeletingThereReListsAtOnce) {
    screens_.writeMovie("100_Zanvio.mp4");
    screens_.writeMovie("200_Zanvio.mp4");
    auto home = showHome();
    home->collPhotos.width.set(375.0);
    EXPECT_EQ(home->collPhotos.itemWidth.get(), 118.0);
    EXPECT_EQ(home->collPhotos.itemHeight.get(), 137.0);

    // The newest movie comes first, so index 1 is the 100 movie.
    home->collPhotos.selectItem(1);
    EXPECT_EQ(home->selectedIndex, 1);
    ASSERT_EQ(stack_->viewControllers().size(), 2u);
    auto photo = std::dynamic_pointer_cast<PhotoVC>(stack_->topViewController());
    ASSERT_NE(photo, nullptr);
    EXPECT_EQ(photo->moviePath, screens_.documents() / "100_Zanvio.mp4");
    EXPECT_EQ(photo->imageMain, home->arrPhotos[1]);
    EXPECT_FALSE(photo->comeFromCapture);
    // The screen holds its delegate weakly, so it is locked for the comparison. The cast gives
    // both sides the same pointer type, as a base subobject may have another address than the
    // whole object.
    EXPECT_EQ(photo->delegate.lock().get(), static_cast<PhotoVCDelegate*>(home.get()));

    // Deleting takes two actions: the first brings up the confirmation and the second removes the
    // file.
    photo->perform("btnDeleteVideo");
    photo->perform("btnDelete");
    EXPECT_EQ(stack_->viewControllers().size(), 1u);
    // -1 means no selection. The list is checked without draining the queue, so the deletion must
    // refresh it before the action returns.
    EXPECT_EQ(home->selectedIndex, -1);
    ASSERT_EQ(home->arrPhotosURLNames.size(), 1u);
    EXPECT_EQ(home->arrPhotosURLNames[0].filename(), "200_Zanvio.mp4");
    EXPECT_EQ(home->collPhotos.numberOfItems.get(), 1);

    // Taken after the deletion has re-listed once. Had that added a second observer, the single
    // post below would reload twice.
    const int reloads = home->collPhotos.reloadCount.get();
    NotificationCenter::defaultCenter().post(kHomePageDataUpdated);
    EXPECT_EQ(home->collPhotos.reloadCount.get(), reloads + 1) << "a re-listing observes once, not twice";
}

}  // namespace
}  // namespace zanvio
