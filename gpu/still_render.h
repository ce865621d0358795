#pragma once

#include <memory>

#include "base/rgba_image.h"
#include "gpu/frame_graph.h"

namespace zanvio {

// Renders one frame of a picture through a filter (or a whole effect graph), the picture announced
// with the given rotation code, and reads the result back.
RgbaImage renderStill(const RgbaImage& picture, const std::shared_ptr<ImageFilter>& filter, int rotation);

}  // namespace zanvio
