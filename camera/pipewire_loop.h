#pragma once

#include <pipewire/pipewire.h>

#include <atomic>
#include <memory>
#include <string>

namespace zanvio {

// One connection to the PipeWire daemon, served by PipeWire's own thread. Streams and proxies are
// made, changed and destroyed under its lock; their callbacks run on its thread with the lock held.
// Private to camera/: the only folder that speaks to PipeWire.
class PipewireLoop {
public:
    // The live connection of this process, or a new one. Throws CameraError when no daemon answers.
    static std::shared_ptr<PipewireLoop> connect();
    // Whether a daemon answers now (a fresh connection, dropped again).
    static bool daemonAnswers();

    ~PipewireLoop();
    PipewireLoop(const PipewireLoop&) = delete;
    PipewireLoop& operator=(const PipewireLoop&) = delete;

    pw_core* core() const { return core_; }
    pw_loop* loop() const { return pw_thread_loop_get_loop(threadLoop_); }
    // The daemon went away or refused the connection; connect() then makes a new one.
    bool broken() const { return broken_; }

    // Holds the loop's lock for a scope.
    class Lock {
    public:
        explicit Lock(const PipewireLoop& owner) : loop_(owner.threadLoop_) { pw_thread_loop_lock(loop_); }
        ~Lock() { pw_thread_loop_unlock(loop_); }
        Lock(const Lock&) = delete;
        Lock& operator=(const Lock&) = delete;

    private:
        pw_thread_loop* loop_;
    };

    // With the lock held: waits until the daemon has handled everything sent so far, letting go of
    // the lock meanwhile. False when it went away or took longer than the seconds.
    bool sync(int seconds = 2);
    // With the lock held: lets go of it until wake() or the seconds pass.
    void wait(int seconds);
    // From PipeWire's thread: wakes wait() and sync().
    void wake() { pw_thread_loop_signal(threadLoop_, false); }

private:
    PipewireLoop();
    void connectCore();
    static void onDone(void* self, uint32_t id, int sequence);
    static void onError(void* self, uint32_t id, int sequence, int result, const char* message);

    pw_thread_loop* threadLoop_ = nullptr;
    pw_context* context_ = nullptr;
    pw_core* core_ = nullptr;
    spa_hook coreListener_{};
    int pendingSync_ = -1;
    bool synced_ = false;
    std::atomic<bool> broken_{false};
};

// The events of a stream that has these callbacks (the others left out).
pw_stream_events streamEvents(void (*process)(void*),
                              void (*paramChanged)(void*, uint32_t, const spa_pod*) = nullptr,
                              void (*stateChanged)(void*, pw_stream_state, pw_stream_state, const char*) = nullptr);

// The properties of a capture stream for the camera ("Video" or "Audio"), linked to the node of
// that name or, when empty, to the default one.
pw_properties* cameraCaptureProperties(const char* mediaType, const std::string& node);

// Hands the stream's next buffer to use (to fill or to read), then gives it back.
template <class Use>
void useNextBuffer(pw_stream* stream, Use&& use) {
    if (pw_buffer* buffer = pw_stream_dequeue_buffer(stream)) {
        use(*buffer);
        pw_stream_queue_buffer(stream, buffer);
    }
}

// A stream on a loop, destroyed under the loop's lock. The events are called with the owner.
class PipewireStream {
public:
    // With the loop's lock held. Throws CameraError when PipeWire cannot make the stream.
    PipewireStream(std::shared_ptr<PipewireLoop> loop, const std::string& name, pw_properties* properties,
                   const pw_stream_events& events, void* owner);
    ~PipewireStream();
    PipewireStream(const PipewireStream&) = delete;
    PipewireStream& operator=(const PipewireStream&) = delete;

    pw_stream* get() const { return stream_; }

private:
    std::shared_ptr<PipewireLoop> loop_;
    pw_stream* stream_ = nullptr;
    spa_hook listener_{};
};

}  // namespace zanvio
