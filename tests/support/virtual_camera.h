#pragma once

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>

namespace zanvio::testing {

// The synthetic camera of scripts/virtual-camera, playing a clip in a private PipeWire daemon for
// as long as it lives. While it runs, PIPEWIRE_RUNTIME_DIR points this process and the programs
// it starts at that daemon.
class VirtualCamera {
public:
    // Starts it; check failure() before use: a machine whose daemon cannot start says why there.
    explicit VirtualCamera(const std::filesystem::path& clip, const std::string& format = "rgba");
    ~VirtualCamera();
    VirtualCamera(const VirtualCamera&) = delete;
    VirtualCamera& operator=(const VirtualCamera&) = delete;

    const std::optional<std::string>& failure() const { return failure_; }
    // Takes the camera and microphone out of the graph, as pulling out a webcam does; the daemon
    // stays.
    void unplug();
    // Stops the daemon and all with it, as a crashed or restarted PipeWire does.
    void stopDaemon();

private:
    pid_t script_ = -1;
    pid_t publisher_ = -1;
    std::optional<std::string> failure_;
};

}  // namespace zanvio::testing
