#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "camera/camera_device.h"
#include "capture/screens/capture_screens.h"
#include "capture/screens/capture_vc.h"
#include "library/screens/library_screens.h"
#include "tests/support/screen_environment.h"
#include "tests/support/selection_lists_fixture.h"
#include "ui/navigation_controller.h"

namespace zanvio::testing {

// A capture screen over the home screen, filming the pattern camera with the second distortion,
// the first colour filter and the first voice.
class CaptureScreenFixture : public ::testing::Test {
protected:
    CaptureScreenFixture() : lists_(installSelectionLists()) {
        CameraDevice::setDefaultDeviceName("pattern");
        registerCaptureScreens();
        registerLibraryScreens();
    }
    ~CaptureScreenFixture() override { CameraDevice::setDefaultDeviceName("demo"); }

    // Pushes the screen without running the main queue, so a test can size views before it loads.
    std::shared_ptr<CaptureVC> push() {
        stack_ = std::make_shared<ui::NavigationController>(std::make_shared<ParentViewController>("HomeVC"));
        ui::Application::shared().keyWindow().setRootViewController(stack_);
        auto capture = std::make_shared<CaptureVC>();
        capture->choices.selectedDistortion = lists_->arrDistortion[1];
        capture->choices.selectedDistortionFilter = lists_->arrDistortion[1]->distortion->className;
        capture->choices.selectedPhotoEffect = lists_->arrEffect[0];
        capture->choices.selectedEffect = lists_->arrEffect[0]->effect->name;
        capture->choices.selectedAudioSound = lists_->arrAudio[0];
        stack_->pushViewController(capture, false);
        return capture;
    }

    ScreenEnvironment screens_;
    std::shared_ptr<AppDelegate> lists_;
    std::shared_ptr<ui::NavigationController> stack_;
};

}  // namespace zanvio::testing
