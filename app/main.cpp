// zanvio-app: the screens in a phone-sized portrait window.
//
// usage: zanvio-app [--shortcut TYPE] [--camera pipewire[:NODE]|v4l2:DEVICE|demo|pattern] [--automate SCRIPT]

#include <QClipboard>
#include <QCommandLineParser>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QUrl>

#include <memory>

#include "app/automation.h"
#include "app/desktop_entry.h"
#include "app/desktop_mail.h"
#include "app/font_book.h"
#include "app/key_router.h"
#include "app/picture_provider.h"
#include "app/qt_main_queue.h"
#include "app/routes/screen_routes.h"
#include "app/single_instance.h"
#include "app/window_host.h"
#include "base/log.h"
#include "base/os.h"
#include "camera/camera_device.h"
#include "camera/camera_sound.h"
#include "camera/capture_devices.h"
#include "capture/screens/capture_screens.h"
#include "library/screens/library_screens.h"
#include "library/stale_files.h"
#include "media/media_error.h"
#include "onboarding/onboarding_screens.h"
#include "services/crash_reporter.h"
#include "shell/app_delegate.h"
#include "shell/device.h"
#include "shell/platform_prompts.h"
#include "shell/user_defaults.h"
#include "support/support_screens.h"
#include "ui/application.h"
#include "voice/screens/voice_screens.h"

using namespace zanvio;

namespace {

// Passes Qt's application state on to the app's own life cycle. main() connects it after
// launching, so the delegate has launched before the first change arrives.
void followApplicationState(Qt::ApplicationState state) {
    auto& application = ui::Application::shared();
    switch (state) {
        case Qt::ApplicationActive:
            application.becomeActive();
            break;
        case Qt::ApplicationInactive:
            application.resignActive();
            // Rewritten each time the app loses the focus, so the launcher offers the quick
            // actions as they stand then.
            app::writeDesktopEntry(application.shortcutItems());
            break;
        // Hidden and suspended both count as being in the background.
        default:
            application.enterBackground();
            break;
    }
}

// An empty type does nothing, so callers can pass on the option or another process's request
// without testing it. The delegate must be set first, or the request is dropped.
void performShortcut(const QString& type) {
    if (type.isEmpty() || !ui::Application::shared().delegate) {
        return;
    }
    ui::Application::shared().delegate->performActionForShortcutItem({type.toStdString(), {}, {}, {}}, [](bool) {});
}

// The asked camera, checked now so a missing one is one clear line; without one, the camera and
// microphone kept in the settings, else the first there is of PipeWire's, a webcam and the demo.
bool chooseCamera(const QString& asked) {
    const auto& defaults = UserDefaults::standard();
    if (const auto microphone = defaults.stringForKey(kMicrophoneName)) {
        setDefaultMicrophoneName(*microphone);
    }
    const auto kept = defaults.stringForKey(kCameraName);
    // The order is the asked name, then the kept one, then the default. With "--camera demo" the
    // kept name is not used at all.
    const std::string name = !asked.isEmpty() ? asked.toStdString() : kept ? *kept : chooseDefaultCamera();
    try {
        // Opened only to see whether it works: the result is not kept, and a CameraError skips the
        // next line, so the name becomes the default only after a successful opening.
        CameraDevice::open(name);
        CameraDevice::setDefaultDeviceName(name);
    } catch (const CameraError& error) {
        // A camera asked for by name is not replaced by another: the start fails. A kept one gives
        // way to the default choice with a warning.
        if (!asked.isEmpty()) {
            logError(std::string("zanvio-app: ") + error.what());
            return false;
        }
        logWarning(std::string("The camera kept in the settings is not there: ") + error.what());
        CameraDevice::setDefaultDeviceName(chooseDefaultCamera());
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication qtApplication(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("zanvio-app"));
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Zanvio"));

    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOption({QStringLiteral("shortcut"), QStringLiteral("Run a quick action."), QStringLiteral("type")});
    parser.addOption({QStringLiteral("camera"), QStringLiteral("The camera: pipewire, pipewire:NODE, v4l2:DEVICE, demo or pattern."),
                      QStringLiteral("name")});
    parser.addOption({QStringLiteral("automate"),
                      QStringLiteral("Steps to run: click, key, wait, shot, expect, select, scroll, send, answer, quit."),
                      QStringLiteral("script")});
    // Ends the process itself for --help and for options it does not know, before the instance is
    // claimed or any file is touched.
    parser.process(qtApplication);
    const QString shortcut = parser.value(QStringLiteral("shortcut"));

    app::SingleInstance instance;
    if (!instance.claim()) {
        // An automated run needs a home of its own; anything else goes to the running app.
        if (!parser.isSet(QStringLiteral("automate")) && instance.handOver(shortcut)) {
            // The running app has taken the request, shortcut included, so this process ends as a
            // success.
            return 0;
        }
        logError("zanvio-app: another Zanvio app runs for " + OperatingSystem::environment().home.string() +
                 (parser.isSet(QStringLiteral("automate")) ? "; an automated run needs a home of its own"
                                                            : " and does not answer"));
        return 1;
    }

    // Comes after the claim, so a process that hands over or gives up never removes temporary
    // files the running app may still use.
    removeStaleTemporaryFiles();
    if (!chooseCamera(parser.value(QStringLiteral("camera")))) {
        return 2;
    }
    // Automation takes its deadlines from this queue's clock, so it has to be in place before any
    // step runs.
    MainQueue::setShared(std::make_shared<app::QtMainQueue>());
    quietMediaLibraryMessages();
    // Fonts are added before the interface is loaded, so that its texts can find their families
    // from the start.
    app::FontBook::shared().registerFonts();

    auto& application = ui::Application::shared();
    application.setUrlOpener([](const std::string& url) { return QDesktopServices::openUrl(QUrl(QString::fromStdString(url))); });
    application.setMailHandlerCheck(&app::desktopHasMailHandler);
    application.setClipboardWriter([](const std::string& text) {
        QGuiApplication::clipboard()->setText(QString::fromStdString(text));
    });
    installPlatformPrompts();

    QQmlApplicationEngine engine;
    // The provider must be known to the engine before load(), or image addresses under "picture"
    // could not be resolved.
    engine.addImageProvider(QStringLiteral("picture"), &app::PictureProvider::shared());
    const auto mainFile = OperatingSystem::resourcesDirectory() / "ui" / "main.qml";
    engine.load(QUrl::fromLocalFile(QString::fromStdString(mainFile.string())));
    // A failed load leaves no root objects. That case, a root that is not a window and a window
    // without a "screenLayer" item all end in a null layer, which the one test below catches.
    auto* window = engine.rootObjects().isEmpty() ? nullptr : qobject_cast<QQuickWindow*>(engine.rootObjects().front());
    auto* layer = window ? window->findChild<QQuickItem*>(QStringLiteral("screenLayer")) : nullptr;
    if (!layer) {
        logError("zanvio-app: the window could not be made from " + mainFile.string());
        return 1;
    }
    // The window is the screen the layout is made for: ZANVIO_SCREEN picks another phone or a tablet.
    const DeviceProfile& device = DeviceProfile::current();
    window->resize(static_cast<int>(device.screenWidth), static_cast<int>(device.screenHeight));
    app::WindowHost host(engine, *layer);
    // Owned by the window, its QObject parent, so nothing here deletes it.
    new app::KeyRouter(*window, host);

    // The screens and routes are registered before didFinishLaunching(), so that whatever the
    // launch opens can find them.
    registerLibraryScreens();
    registerCaptureScreens();
    registerVoiceScreens();
    registerOnboardingScreens();
    registerSupportScreens();
    Routes::setShared(std::make_shared<app::ScreenRoutes>());
    auto delegate = std::make_shared<AppDelegate>();
    application.delegate = delegate;
    delegate->didFinishLaunching();
    // Follows the launch because performShortcut() needs the delegate, and the action should meet
    // an app that is already set up.
    performShortcut(shortcut);

    // Requests come from later processes through handOver(). One without a shortcut only brings
    // the window to the front.
    instance.listen([window](const QString& request) {
        window->raise();
        window->requestActivate();
        performShortcut(request);
    });
    QObject::connect(&qtApplication, &QGuiApplication::applicationStateChanged, &followApplicationState);
    QObject::connect(&qtApplication, &QGuiApplication::aboutToQuit, [] { CrashReporter::endSession(); });

    if (parser.isSet(QStringLiteral("automate"))) {
        auto* automation = new app::Automation(parser.value(QStringLiteral("automate")), *window, host);
        // Only queues the first step, which runs once exec() below has started the event loop.
        automation->start();
    }
    const int status = QGuiApplication::exec();
    // Done while the host, the engine and the window still exist: as locals, or owned by one, they
    // are destroyed only when main() returns.
    application.reset();
    // An automated run reports its outcome here: 3 for a step that could not be run, 4 for a
    // missed deadline. The failed starts above use 1 and 2.
    return status;
}
