#pragma once

#include <string>
#include <vector>

namespace zanvio {

struct V4l2Device {
    std::string path;  // /dev/videoN
    std::string card;  // the driver's name for it
};

// The Video4Linux devices that capture pictures by streaming, in the order of their numbers;
// the metadata and output nodes a webcam also brings are left out.
std::vector<V4l2Device> listV4l2CaptureDevices();

}  // namespace zanvio
