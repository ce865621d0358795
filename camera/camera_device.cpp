/*
 * Shares one running camera per name among any number of subscribers and hands them its frames,
 * sound and events. open() finds or makes the device through a registry of weak pointers; the
 * first subscribe() then starts the clock and the capture thread, which runs capture(). Deliveries
 * work on a copy of the subscriber list taken under mutex_, so handlers run without that lock.
 * Capture stops either because stopCapture() asked or by itself, and only the second marks the
 * device as ended. The last functions turn an upright picture into the landscape layout of a
 * sensor buffer.
 */
#include "camera/camera_device.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "camera/camera_factory.h"
#include "camera/camera_sound.h"

namespace zanvio {
namespace {

// Guards both the registry and the default name below. All three are local statics, so they exist
// from their first use, whatever order the program's globals are built in.
std::mutex& registryMutex() {
    static std::mutex mutex;
    return mutex;
}

// Weak pointers, so the registry itself never keeps a camera running. An expired entry stays until
// the same name is opened again.
std::map<std::string, std::weak_ptr<CameraDevice>>& openDevices() {
    static std::map<std::string, std::weak_ptr<CameraDevice>> devices;
    return devices;
}

std::string& defaultName() {
    static std::string name = "demo";
    return name;
}

}  // namespace

// Does not stop the thread. Destroying a std::thread that is still joinable ends the program, so
// stopCapture() must have run by now.
CameraDevice::~CameraDevice() = default;

// The flag is set before joining, or the capture loop would have no reason to return. Must not be
// called on the capture thread, which cannot join itself. A second call finds nothing to join.
void CameraDevice::stopCapture() {
    stopping_ = true;
    if (thread_.joinable()) {
        thread_.join();
    }
}

// The sound and event handlers may be empty, but the frame handler is called unchecked. The
// subscriber is stored before the thread starts, so the first one misses no frame.
CameraDevice::Subscription CameraDevice::subscribe(FrameHandler frames, SoundHandler sound, EventHandler events) {
    std::lock_guard lock(mutex_);
    const Subscription subscription = nextSubscription_++;
    subscribers_[subscription] =
        std::make_shared<Subscriber>(Subscriber{std::move(frames), std::move(sound), std::move(events)});
    // A thread whose capture() returned by itself stays joinable, so an ended device is not
    // started again here; open() makes a new one instead.
    if (!thread_.joinable()) {
        stopping_ = false;
        start_ = std::chrono::steady_clock::now();
        thread_ = std::thread([this] { runCapture(); });
    }
    return subscription;
}

void CameraDevice::runCapture() {
    capture();
    if (stopRequested()) {
        return;
    }
    // Set before the event goes out, so a handler that reacts by calling open() gets a new device
    // and not this one.
    ended_ = true;
    deliverEvent(Event::ended);
}

void CameraDevice::deliverEvent(Event event) {
    for (const auto& subscriber : currentSubscribers()) {
        if (subscriber->events) {
            subscriber->events(event);
        }
    }
}

// A delivery that has already copied the list may still call the handler after this returns, so
// what the handler uses must live on past that.
void CameraDevice::unsubscribe(Subscription subscription) {
    std::lock_guard lock(mutex_);
    subscribers_.erase(subscription);
}

double CameraDevice::clockSeconds() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

double CameraDevice::clockSecondsAt(std::chrono::steady_clock::time_point when) const {
    return std::chrono::duration<double>(when - start_).count();
}

// Returns true once the device's clock reaches the given second, at once if it has passed, and
// false if a stop was requested. With 0.05 seconds left it naps for 0.02, 0.02 and about 0.01.
bool CameraDevice::sleepUntil(double seconds) const {
    // Short naps, so a stop request is seen quickly.
    while (!stopRequested()) {
        const double remaining = seconds - clockSeconds();
        if (remaining <= 0) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::duration<double>(std::min(remaining, 0.02)));
    }
    return false;
}

// The shared pointers keep each subscriber alive through the delivery even if it is removed
// meanwhile, and a handler can subscribe or unsubscribe without deadlocking on mutex_.
std::vector<std::shared_ptr<CameraDevice::Subscriber>> CameraDevice::currentSubscribers() {
    std::vector<std::shared_ptr<Subscriber>> subscribers;
    std::lock_guard lock(mutex_);
    for (const auto& [id, subscriber] : subscribers_) {
        subscribers.push_back(subscriber);
    }
    return subscribers;
}

void CameraDevice::deliverFrame(const std::shared_ptr<const RgbaImage>& frame, MediaTime time) {
    for (const auto& subscriber : currentSubscribers()) {
        subscriber->frames(frame, time);
    }
}

void CameraDevice::deliverSound(std::span<const float> interleaved, int sampleRate, int channels, MediaTime time) {
    for (const auto& subscriber : currentSubscribers()) {
        if (subscriber->sound) {
            subscriber->sound(interleaved, sampleRate, channels, time);
        }
    }
}

std::unique_ptr<CameraSound> CameraDevice::openSound() {
    // Each block is stamped with the moment of its first sample on the device's own clock, not
    // with the time it arrives here. The callback holds this device, so the returned sound must be
    // gone before the device is.
    auto sound = CameraSound::open(defaultMicrophoneName(), [this](std::span<const float> samples, int rate, int channels,
                                                                   CameraSound::Clock::time_point first) {
        deliverSound(samples, rate, channels, MediaTime::fromSeconds(clockSecondsAt(first), rate));
    });
    if (sound->microphoneMissing()) {
        deliverEvent(Event::silentMicrophone);
    }
    return sound;
}

std::shared_ptr<CameraDevice> CameraDevice::open(const std::string& name) {
    // Held while the device is made, so two callers cannot open the same camera twice.
    // makeCameraDevice must therefore not call open() or the default name functions, as the mutex
    // is not recursive.
    std::lock_guard lock(registryMutex());
    auto& slot = openDevices()[name];
    // An ended device may still be held by others; it is only replaced in the registry.
    if (auto device = slot.lock(); device && !device->hasEnded()) {
        return device;
    }
    // The last holder may let go inside a frame handler, on the capture thread itself, which
    // cannot wait for its own end: the device is then deleted from another thread.
    std::shared_ptr<CameraDevice> device(makeCameraDevice(name).release(), [](CameraDevice* gone) {
        if (gone->thread_.get_id() == std::this_thread::get_id()) {
            std::thread([gone] { delete gone; }).detach();
        } else {
            delete gone;
        }
    });
    slot = device;
    return device;
}

void CameraDevice::setDefaultDeviceName(const std::string& name) {
    std::lock_guard lock(registryMutex());
    defaultName() = name;
}

std::string CameraDevice::defaultDeviceName() {
    std::lock_guard lock(registryMutex());
    return defaultName();
}

RgbaImage landscapeBufferFromUpright(const RgbaImage& upright) {
    RgbaImage landscape;
    landscapeBufferFromUpright(upright, landscape);
    return landscape;
}

// A 720x1280 upright picture becomes 1280x720: landscape pixel (0, 0) shows upright (719, 0), and
// (1279, 719) shows (0, 1279). The two arguments must be different pictures, since pixels are read
// after others have been written.
void landscapeBufferFromUpright(const RgbaImage& upright, RgbaImage& landscape) {
    // Landscape pixel (i, j) shows upright pixel (W - 1 - j, i). Walked in square tiles, so the
    // column-wise reads stay in the cache: a whole camera frame per frame otherwise costs more
    // than decoding it.
    // Plain local pointers, as writes through the picture would make the compiler reload its
    // fields for every pixel.
    constexpr int kTile = 32;
    // A target that already has the right size keeps its memory, so a caller passing the same
    // picture for every frame allocates once.
    if (landscape.width != upright.height || landscape.height != upright.width) {
        landscape = RgbaImage(upright.height, upright.width);
    }
    const uint8_t* const source = upright.pixels.data();
    uint8_t* const target = landscape.pixels.data();
    const auto sourceRowBytes = static_cast<size_t>(upright.width) * 4;
    const int width = landscape.width;
    const int height = landscape.height;
    for (int tileJ = 0; tileJ < height; tileJ += kTile) {
        // Cuts the last tile short at the edge: with 720 rows it covers 704 to 719.
        const int endJ = std::min(tileJ + kTile, height);
        for (int tileI = 0; tileI < width; tileI += kTile) {
            const int endI = std::min(tileI + kTile, width);
            for (int j = tileJ; j < endJ; ++j) {
                // One landscape row reads one upright column, so the source moves a whole row of
                // bytes for each step of i.
                const uint8_t* column = source + static_cast<size_t>(upright.width - 1 - j) * 4;
                uint8_t* row = target + static_cast<size_t>(j) * width * 4;
                for (int i = tileI; i < endI; ++i) {
                    std::memcpy(row + static_cast<size_t>(i) * 4, column + static_cast<size_t>(i) * sourceRowBytes, 4);
                }
            }
        }
    }
}

}  // namespace zanvio
