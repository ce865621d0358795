/*
 * Builds the surroundings a screen test runs in and takes them down again. The constructor puts a
 * temporary home under the operating system layer, then resets user defaults, the device profile
 * and the shared application. The destructor undoes the process-wide parts while the folder and
 * the queue still exist. In between, a test writes movies, sets the answers to permission prompts
 * and looks for a shown dialog.
 */
#include "tests/support/screen_environment.h"

#include "services/permissions.h"
#include "services/photo_library.h"
#include "shell/device.h"
#include "shell/user_defaults.h"
#include "tests/support/movie_fixture.h"
#include "ui/application.h"

namespace zanvio::testing {

namespace {

OsEnvironment screenOs(const std::filesystem::path& home, const std::filesystem::path& videos) {
    OsEnvironment environment = OperatingSystem::detect();
    environment.home = home;
    environment.videos = videos;
    return environment;
}

}  // namespace

// Members are built in declaration order, so videos_ is ready when os_ reads it.
ScreenEnvironment::ScreenEnvironment()
    : videos_(folder_ / "Videos"), os_(screenOs(folder_ / "home", videos_)) {
    std::filesystem::create_directories(videos_);
    // Asked only now, once os_ has installed the temporary home.
    documents_ = *OperatingSystem::documentsDirectory();
    UserDefaults::resetStandard();
    DeviceProfile::override(DeviceProfile{375.0, 667.0, 2.0, false});
    ui::Application::shared().reset();
}

ScreenEnvironment::~ScreenEnvironment() {
    ui::Application::shared().reset();
    for (const Permission permission :
         {Permission::camera, Permission::microphone, Permission::videosFolder, Permission::tracking}) {
        Permissions::shared().setPrompt(permission, {});
    }
    // Runs what the reset left due while the phone-sized device still applies.
    queue->drain();
    DeviceProfile::override(std::nullopt);
    UserDefaults::resetStandard();
}

std::filesystem::path ScreenEnvironment::writeMovie(const std::string& name, int frames, int framesPerSecond) const {
    const auto path = documents_ / name;
    // The default 3 frames at 30 per second last 0.1 seconds.
    writeNumberedMovie(path, frames, framesPerSecond, ImageSize{32, 48});
    return path;
}

void ScreenEnvironment::answerCapturePrompts(bool granted) {
    for (const Permission permission : {Permission::camera, Permission::microphone}) {
        Permissions::shared().setPrompt(permission, [granted](std::function<void(bool)> reply) { reply(granted); });
    }
}

void ScreenEnvironment::answerPhotoPrompt(bool granted) {
    Permissions::shared().setPrompt(Permission::videosFolder,
                                    [granted](std::function<void(bool)> reply) { reply(granted); });
}

std::shared_ptr<ui::AlertController> ScreenEnvironment::shownAlert() {
    auto* top = ui::Application::shared().keyWindow().topMostViewController();
    if (!top) {
        return nullptr;
    }
    // The cast gives null when the top screen is no alert.
    return std::dynamic_pointer_cast<ui::AlertController>(top->shared_from_this());
}

}  // namespace zanvio::testing
