#pragma once

#include <string>
#include <vector>

namespace zanvio {

// A camera or microphone there is: the name cameras and microphones are opened by, and what
// people read.
struct CaptureDeviceEntry {
    std::string id;
    std::string name;
};

// The cameras there are now, in the order the default is chosen: PipeWire's (when its daemon
// has any: its default camera first, then each by name), the Video4Linux devices that stream,
// and the demo camera, which is always there.
std::vector<CaptureDeviceEntry> availableCameras();
// The microphones: "default" first, then PipeWire's, then "none".
std::vector<CaptureDeviceEntry> availableMicrophones();

// The camera to open when none is named: PipeWire's default camera when its daemon offers one,
// else the first Video4Linux device that streams, else the demo camera. Says which in the log.
std::string chooseDefaultCamera();

}  // namespace zanvio
