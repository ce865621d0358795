/*
 * Shares one PipeWire connection among its users and wraps streams so that they die under its
 * lock. connect() starts the thread and attaches the core; the daemon's answers then arrive on
 * that thread as flags that sync() waits for. A connection once broken stays broken: the next
 * connect() replaces it, while its holders keep the old one until they let go.
 */
#include "camera/pipewire_loop.h"

#include <cerrno>
#include <cstring>
#include <mutex>

#include "camera/camera_device.h"

namespace zanvio {
namespace {

std::mutex& sharedMutex() {
    static std::mutex mutex;
    return mutex;
}

// Weak, so the connection closes with its last holder instead of lasting until the process ends.
std::weak_ptr<PipewireLoop>& sharedLoop() {
    static std::weak_ptr<PipewireLoop> loop;
    return loop;
}

}  // namespace

std::shared_ptr<PipewireLoop> PipewireLoop::connect() {
    std::lock_guard lock(sharedMutex());
    if (auto loop = sharedLoop().lock(); loop && !loop->broken()) {
        return loop;
    }
    // The constructor is private, which rules out make_shared. The pointer is published only after
    // connectCore() succeeds, so a throw leaves the shared slot as it was.
    std::shared_ptr<PipewireLoop> loop(new PipewireLoop());
    loop->connectCore();
    sharedLoop() = loop;
    return loop;
}

bool PipewireLoop::daemonAnswers() {
    try {
        const auto loop = connect();
        // Declared after the loop, so it unlocks before the last reference can destroy the thread
        // loop.
        const Lock lock(*loop);
        return loop->sync();
    } catch (const CameraError&) {
        return false;
    }
}

PipewireLoop::PipewireLoop() {
    static std::once_flag initialised;
    std::call_once(initialised, [] { pw_init(nullptr, nullptr); });
    threadLoop_ = pw_thread_loop_new("zanvio-pipewire", nullptr);
    if (threadLoop_) {
        context_ = pw_context_new(pw_thread_loop_get_loop(threadLoop_), nullptr, 0);
    }
}

PipewireLoop::~PipewireLoop() {
    if (threadLoop_) {
        // Stopping joins the thread, so it must happen without the lock held. After it no callback
        // runs and the rest needs no lock.
        pw_thread_loop_stop(threadLoop_);
    }
    if (core_) {
        spa_hook_remove(&coreListener_);
        pw_core_disconnect(core_);
    }
    if (context_) {
        pw_context_destroy(context_);
    }
    if (threadLoop_) {
        pw_thread_loop_destroy(threadLoop_);
    }
}

void PipewireLoop::connectCore() {
    // A missing context also covers a missing thread loop, since the context is made only when the
    // loop exists.
    if (!context_ || pw_thread_loop_start(threadLoop_) < 0) {
        throw CameraError("PipeWire could not start its thread");
    }
    const Lock lock(*this);
    core_ = pw_context_connect(context_, nullptr, 0);
    if (!core_) {
        throw CameraError(std::string("no PipeWire daemon answers (") + std::strerror(errno) + ")");
    }
    // Static because the listener keeps a pointer to this table, not a copy.
    static const pw_core_events events = [] {
        pw_core_events filled{};
        filled.version = PW_VERSION_CORE_EVENTS;
        filled.done = &PipewireLoop::onDone;
        filled.error = &PipewireLoop::onError;
        return filled;
    }();
    pw_core_add_listener(core_, &coreListener_, &events, this);
}

bool PipewireLoop::sync(int seconds) {
    if (broken_) {
        return false;
    }
    // The answer cannot slip in between these lines: its callback needs the lock, which is let go
    // only in the wait below.
    synced_ = false;
    pendingSync_ = pw_core_sync(core_, PW_ID_CORE, pendingSync_);
    timespec deadline{};
    // An absolute deadline, so wakes meant for others don't stretch the wait: woken after 0.5 of 2
    // seconds, it waits at most 1.5 more.
    pw_thread_loop_get_time(threadLoop_, &deadline, static_cast<int64_t>(seconds) * SPA_NSEC_PER_SEC);
    while (!synced_ && !broken_) {
        if (pw_thread_loop_timed_wait_full(threadLoop_, &deadline) != 0) {
            return false;
        }
    }
    return synced_;
}

void PipewireLoop::wait(int seconds) {
    pw_thread_loop_timed_wait(threadLoop_, seconds);
}

void PipewireLoop::onDone(void* self, uint32_t id, int sequence) {
    auto* loop = static_cast<PipewireLoop*>(self);
    // A late answer to an earlier sync that timed out carries another sequence number and is
    // ignored.
    if (id == PW_ID_CORE && sequence == loop->pendingSync_) {
        loop->synced_ = true;
        loop->wake();
    }
}

void PipewireLoop::onError(void* self, uint32_t id, int /*sequence*/, int result, const char* /*message*/) {
    auto* loop = static_cast<PipewireLoop*>(self);
    // Errors of single objects reach their own listeners; a core error means the daemon is gone.
    if (id == PW_ID_CORE && result == -EPIPE) {
        loop->broken_ = true;
        loop->wake();
    }
}

pw_stream_events streamEvents(void (*process)(void*), void (*paramChanged)(void*, uint32_t, const spa_pod*),
                              void (*stateChanged)(void*, pw_stream_state, pw_stream_state, const char*)) {
    pw_stream_events events{};
    events.version = PW_VERSION_STREAM_EVENTS;
    events.process = process;
    events.param_changed = paramChanged;
    events.state_changed = stateChanged;
    return events;
}

pw_properties* cameraCaptureProperties(const char* mediaType, const std::string& node) {
    pw_properties* properties = pw_properties_new(PW_KEY_MEDIA_TYPE, mediaType, PW_KEY_MEDIA_CATEGORY, "Capture",
                                                  PW_KEY_MEDIA_ROLE, "Camera", nullptr);
    if (!node.empty()) {
        pw_properties_set(properties, PW_KEY_TARGET_OBJECT, node.c_str());
    }
    return properties;
}

PipewireStream::PipewireStream(std::shared_ptr<PipewireLoop> loop, const std::string& name, pw_properties* properties,
                               const pw_stream_events& events, void* owner)
    : loop_(std::move(loop)) {
    // The stream takes ownership of the properties, so they are not freed here.
    stream_ = pw_stream_new(loop_->core(), name.c_str(), properties);
    if (!stream_) {
        throw CameraError("PipeWire could not make the stream " + name + " (" + std::strerror(errno) + ")");
    }
    pw_stream_add_listener(stream_, &listener_, &events, owner);
}

PipewireStream::~PipewireStream() {
    // The lock is a local, so it is released before the loop_ member gives up its reference.
    const PipewireLoop::Lock lock(*loop_);
    spa_hook_remove(&listener_);
    pw_stream_destroy(stream_);
}

}  // namespace zanvio
