/*
 * Lists the capture devices present at the moment of the call and picks a default camera from
 * them. Nothing is cached, so a device plugged in later shows up in the next call. The ids built
 * here carry the prefixes that devices are opened by.
 */
#include "camera/capture_devices.h"

#include "base/log.h"
#include "camera/camera_device.h"
#include "camera/pipewire_loop.h"
#include "camera/pipewire_nodes.h"
#include "camera/v4l2_devices.h"

namespace zanvio {
namespace {

// Callers cannot tell an absent daemon from one without matching nodes: both give an empty list.
std::vector<PipewireNode> pipewireNodes(const std::string& mediaClass) {
    try {
        return listPipewireNodes(*PipewireLoop::connect(), mediaClass);
    } catch (const CameraError&) {
        return {};  // no daemon: no PipeWire devices
    }
}

}  // namespace

std::vector<CaptureDeviceEntry> availableCameras() {
    std::vector<CaptureDeviceEntry> cameras;
    const auto nodes = pipewireNodes("Video/Source");
    // The bare id leaves the choice of camera to PipeWire, so it is offered only when there is at
    // least one to choose.
    if (!nodes.empty()) {
        cameras.push_back({"pipewire", "Default camera (PipeWire)"});
    }
    for (const auto& node : nodes) {
        cameras.push_back({"pipewire:" + node.name, node.description});
    }
    for (const auto& device : listV4l2CaptureDevices()) {
        cameras.push_back({"v4l2:" + device.path, device.card});
    }
    cameras.push_back({"demo", "Demo face"});
    return cameras;
}

std::vector<CaptureDeviceEntry> availableMicrophones() {
    std::vector<CaptureDeviceEntry> microphones{{"default", "Default microphone"}};
    for (const auto& node : pipewireNodes("Audio/Source")) {
        microphones.push_back({"pipewire:" + node.name, node.description});
    }
    microphones.push_back({"none", "No microphone"});
    return microphones;
}

std::string chooseDefaultCamera() {
    std::string chosen = "demo";
    // When PipeWire has a camera, the else branch is not evaluated and the Video4Linux devices are
    // not listed.
    if (!pipewireNodes("Video/Source").empty()) {
        chosen = "pipewire";
    } else if (const auto devices = listV4l2CaptureDevices(); !devices.empty()) {
        chosen = "v4l2:" + devices.front().path;
    }
    logLine("Camera: " + chosen + " (the first of PipeWire, Video4Linux and the demo camera that is there)");
    return chosen;
}

}  // namespace zanvio
