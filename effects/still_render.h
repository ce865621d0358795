#pragma once

#include <memory>

#include "platform/frame_graph.h"
#include "platform/picture_file.h"

namespace zanvio {

// Renders one frame of a picture through a filter (or a whole effect graph), the picture announced
// with the given rotation code, and reads the result back.
RgbaImage renderStill(const RgbaImage& picture, const std::shared_ptr<ImageFilter>& filter, int rotation);

}  // namespace zanvio
