#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "base/os.h"
#include "tests/support/capture_test_support.h"
#include "tests/support/temporary_folder.h"
#include "ui/alert_controller.h"

namespace zanvio::testing {

// What a screen test needs around it: a virtual-clock main queue, a fresh Zanvio home with the
// real bundle, fresh user defaults and a phone-sized device. Leaves a fresh application behind.
class ScreenEnvironment {
public:
    ScreenEnvironment();
    ~ScreenEnvironment();
    ScreenEnvironment(const ScreenEnvironment&) = delete;
    ScreenEnvironment& operator=(const ScreenEnvironment&) = delete;

    VirtualMainQueue queue;

    // Runs what is due now, and what that posts for now.
    void drain() { queue->drain(); }
    // Keeps the clock moving until done() holds, for work that worker threads hand back.
    bool pumpUntil(const std::function<bool()>& done) { return queue.pumpUntil(done, 30.0, 0.0); }

    // A movie of frames / framesPerSecond seconds in the documents folder.
    std::filesystem::path writeMovie(const std::string& name, int frames = 3, int framesPerSecond = 30) const;
    const std::filesystem::path& documents() const { return documents_; }
    const std::filesystem::path& videos() const { return videos_; }

    // The answer the camera, microphone and video-folder questions get from the user.
    void answerCapturePrompts(bool granted);
    void answerPhotoPrompt(bool granted);

    // The dialog on top of the window, if the top screen is one.
    static std::shared_ptr<ui::AlertController> shownAlert();

private:
    TemporaryFolder folder_;
    std::filesystem::path videos_;
    ScopedOsEnvironment os_;
    std::filesystem::path documents_;
};

}  // namespace zanvio::testing
