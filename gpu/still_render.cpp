#include "gpu/still_render.h"

#include "gpu/picture_sources.h"

namespace zanvio {

RgbaImage renderStill(const RgbaImage& picture, const std::shared_ptr<ImageFilter>& filter, int rotation) {
    auto source = std::make_shared<StillPictureSource>(picture, rotation);
    auto sink = std::make_shared<ReadbackSink>();
    source->addTarget(filter);
    filter->addTarget(sink);
    source->processImage();
    filter->removeTarget(sink);
    source->removeAllTargets();
    return sink->lastFrame();
}

}  // namespace zanvio
