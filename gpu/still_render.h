#pragma once

#include <memory>

#include "base/rgba_image.h"
#include "gpu/frame_graph.h"

namespace zanvio {

// Renders one frame of a picture through a filter (or a whole effect graph), the picture announced
// with the given rotation code, and reads the result back.
RgbaImage renderStill(const RgbaImage& picture, const std::shared_ptr<ImageFilter>& filter, int rotation);

// The buffer a camera announcing the rotation code delivers for an upright picture: the
// pipeline's turning for that code brings it back upright.
RgbaImage cameraBufferFor(const RgbaImage& upright, int code);

// Averages the source pixels under each destination pixel.
RgbaImage resizeAveraging(const RgbaImage& source, int width, int height);

}  // namespace zanvio
