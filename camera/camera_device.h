#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <span>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "base/media_time.h"
#include "media/picture_file.h"

namespace zanvio {

class CameraSound;

class CameraError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A capture device opened once and shared by every camera that asks for it. It delivers what a
// phone sensor held upright delivers: landscape frames (the upright picture turned left), and the
// microphone's sound, both stamped on the device's own clock.
class CameraDevice {
public:
    using FrameHandler = std::function<void(const std::shared_ptr<const RgbaImage>& frame, MediaTime time)>;
    using SoundHandler = std::function<void(std::span<const float> interleaved, int sampleRate, int channels,
                                            MediaTime time)>;
    // What a device tells its subscribers besides frames and sound.
    enum class Event {
        ended,             // it stopped by itself (the camera went away) and sends nothing more
        silentMicrophone,  // there is no microphone: its sound is silence
    };
    using EventHandler = std::function<void(Event)>;
    using Subscription = uint64_t;

    virtual ~CameraDevice();

    // The device runs while it has subscribers; handlers are called on its capture thread (frames
    // and sound of a PipeWire camera on PipeWire's).
    Subscription subscribe(FrameHandler frames, SoundHandler sound, EventHandler events = {});
    void unsubscribe(Subscription subscription);

    virtual std::string description() const = 0;
    // The device stopped by itself; open() then makes a new one.
    bool hasEnded() const { return ended_.load(); }
    virtual bool hasTorch() const { return false; }
    // Frames the device skipped because it was late for them (its clock never waits).
    virtual int64_t skippedFrames() const { return 0; }
    // Seconds on the device clock, which frames and sound are stamped on; it starts with capture.
    double clockSeconds() const;

    // Opens (or shares) a device: "demo", "pattern" or "v4l2:/dev/videoN". Throws CameraError.
    static std::shared_ptr<CameraDevice> open(const std::string& name);
    // The device cameras open unless told otherwise.
    static void setDefaultDeviceName(const std::string& name);
    static std::string defaultDeviceName();

protected:
    // Runs on the capture thread until stopRequested(); calls deliverFrame/deliverSound.
    virtual void capture() = 0;
    bool stopRequested() const { return stopping_.load(); }
    // A monotonic time (as PipeWire and V4L2 stamp their buffers) on the device clock.
    double clockSecondsAt(std::chrono::steady_clock::time_point when) const;
    // Sleeps until the device clock reaches seconds; false when asked to stop meanwhile.
    bool sleepUntil(double seconds) const;
    void deliverFrame(const std::shared_ptr<const RgbaImage>& frame, MediaTime time);
    void deliverSound(std::span<const float> interleaved, int sampleRate, int channels, MediaTime time);
    void deliverEvent(Event event);
    // The default microphone, its sound delivered on the device clock; a missing one is told to
    // the subscribers.
    std::unique_ptr<CameraSound> openSound();
    // Stops the capture thread; subclasses call it first in their destructors.
    void stopCapture();

private:
    struct Subscriber {
        FrameHandler frames;
        SoundHandler sound;
        EventHandler events;
    };
    std::vector<std::shared_ptr<Subscriber>> currentSubscribers();
    void runCapture();
    std::mutex mutex_;
    std::map<Subscription, std::shared_ptr<Subscriber>> subscribers_;
    Subscription nextSubscription_ = 1;
    std::atomic<bool> stopping_{false};
    std::atomic<bool> ended_{false};
    std::chrono::steady_clock::time_point start_;
    std::thread thread_;
};

// Turns an upright picture into the landscape buffer a sensor delivers (turned left), so that
// rotation code 2 shows it upright and code 5 shows its mirror image.
RgbaImage landscapeBufferFromUpright(const RgbaImage& upright);
// The same into a buffer of the caller's, which keeps its memory when the size matches.
void landscapeBufferFromUpright(const RgbaImage& upright, RgbaImage& landscape);

}  // namespace zanvio
