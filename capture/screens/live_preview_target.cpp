/*
 * Reads a finished frame back first, then passes it on as a new shared image.
 */
#include "capture/screens/live_preview_target.h"

namespace zanvio {

void LivePreviewTarget::newFrameReady(MediaTime time, int index) {
    readback_.newFrameReady(time, index);
    show_(std::make_shared<const RgbaImage>(readback_.lastFrame()));
}

}  // namespace zanvio
