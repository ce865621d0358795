/*
 * Starts the camera script as a child process and learns from its standard output where the
 * private daemon lives and which process publishes the camera. The constructor reads that output
 * through a pipe until the publisher line, then exports the runtime folder to this process's
 * environment. Each early return leaves a reason in failure_. Afterwards unplug() signals the
 * publisher alone, while stopDaemon() ends the script and waits for it.
 */
#include "tests/support/virtual_camera.h"

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "tests/support/run_program.h"

extern char** environ;

namespace zanvio::testing {
namespace {

constexpr int kStartMilliseconds = 30000;

// Reads lines from the script until it prints the environment line or gives up.
class LineReader {
public:
    explicit LineReader(int descriptor) : descriptor_(descriptor) {}

    std::optional<std::string> next(int timeoutMilliseconds) {
        while (true) {
            // Text after the line break stays in pending_ for the next call, since one read may
            // bring several lines or a part of one.
            if (const auto end = pending_.find('\n'); end != std::string::npos) {
                std::string line = pending_.substr(0, end);
                pending_.erase(0, end + 1);
                return line;
            }
            pollfd ready{descriptor_, POLLIN, 0};
            // The timeout bounds each wait for more output, not the whole start: any arriving text
            // begins a new one.
            if (poll(&ready, 1, timeoutMilliseconds) <= 0) {
                return std::nullopt;
            }
            char chunk[256];
            const ssize_t count = read(descriptor_, chunk, sizeof(chunk));
            if (count <= 0) {
                return std::nullopt;
            }
            pending_.append(chunk, static_cast<size_t>(count));
        }
    }

private:
    int descriptor_;
    std::string pending_;
};

}  // namespace

VirtualCamera::VirtualCamera(const std::filesystem::path& clip, const std::string& format) {
    const char* resources = std::getenv("ZANVIO_RESOURCES");
    if (!resources) {
        failure_ = "ZANVIO_RESOURCES is not set";
        return;
    }
    const std::string script = (std::filesystem::path(resources).parent_path() / "scripts" / "virtual-camera").string();
    // Two levels above the program: a program at build/bin/tool gives build.
    const std::string buildFolder = std::filesystem::path(commandLineProgram()).parent_path().parent_path().string();
    setenv("ZANVIO_BUILD_DIR", buildFolder.c_str(), 1);
    int output[2];
    if (pipe(output) != 0) {
        failure_ = "no pipe";
        return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, output[1], 1);
    posix_spawn_file_actions_addclose(&actions, output[0]);
    std::vector<std::string> words{script, "--play", clip.string(), "--format", format};
    std::vector<char*> argv;
    for (auto& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    const int spawned = posix_spawn(&script_, script.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // Only the child may hold the write end now; otherwise the reader would never see end of file
    // after the script exits.
    close(output[1]);
    if (spawned != 0) {
        close(output[0]);
        script_ = -1;
        failure_ = "cannot run " + script;
        return;
    }
    LineReader lines(output[0]);
    std::optional<std::string> runtime;
    while (auto line = lines.next(kStartMilliseconds)) {
        if (line->starts_with("PIPEWIRE_RUNTIME_DIR=")) {
            // Has to arrive before the publisher line, which ends the loop.
            runtime = line->substr(std::strlen("PIPEWIRE_RUNTIME_DIR="));
        } else if (line->starts_with("# publisher ")) {
            publisher_ = static_cast<pid_t>(std::stol(line->substr(std::strlen("# publisher "))));
            break;
        }
    }
    close(output[0]);
    if (!runtime || publisher_ <= 0) {
        // script_ keeps its process id here, so the destructor still stops a script that started
        // but never became ready.
        failure_ = "the PipeWire daemon cannot start here (scripts/virtual-camera printed no environment)";
        return;
    }
    setenv("PIPEWIRE_RUNTIME_DIR", runtime->c_str(), 1);
}

VirtualCamera::~VirtualCamera() {
    unsetenv("PIPEWIRE_RUNTIME_DIR");
    stopDaemon();
}

void VirtualCamera::stopDaemon() {
    if (script_ > 0) {
        kill(script_, SIGTERM);
        waitpid(script_, nullptr, 0);
        // Makes a second call do nothing, as when the destructor follows an explicit stop.
        script_ = -1;
    }
}

void VirtualCamera::unplug() {
    if (publisher_ > 0) {
        kill(publisher_, SIGTERM);
        publisher_ = -1;
    }
}

}  // namespace zanvio::testing
