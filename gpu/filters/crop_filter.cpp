#include "gpu/filters/crop_filter.h"

#include <algorithm>
#include <cmath>

#include "gpu/processing_queue.h"
#include "gpu/rotation.h"

namespace zanvio {

CropFilter::CropFilter(CropRegion region) : region_(region) {}

void CropFilter::setCropRegion(CropRegion region) {
    ProcessingQueue::shared().runSync([&] { region_ = region; });
}

void CropFilter::setInputSize(ImageSize size, int index) {
    // The region is in output orientation; before a quarter turn its width lies along the input's y.
    const bool turned = rotationSwapsWidthAndHeight(inputRotation());
    const double across = turned ? region_.height : region_.width;
    const double down = turned ? region_.width : region_.height;
    ShaderFilter::setInputSize({std::max(1, static_cast<int>(std::lround(size.width * across))),
                                std::max(1, static_cast<int>(std::lround(size.height * down)))},
                               index);
}

const QuadCoordinates& CropFilter::textureCoordinatesFor(int code) const {
    // The corner table is affine in the output position: map the region's corners through it.
    const QuadCoordinates& full = textureCoordinatesForRotation(code);
    const double xs[2] = {region_.x, region_.x + region_.width};
    const double ys[2] = {region_.y, region_.y + region_.height};
    for (int corner = 0; corner < 4; ++corner) {
        const double x = xs[corner % 2];
        const double y = ys[corner / 2];
        for (int axis = 0; axis < 2; ++axis) {
            const double origin = full[static_cast<size_t>(axis)];
            const double alongX = full[static_cast<size_t>(2 + axis)] - origin;
            const double alongY = full[static_cast<size_t>(4 + axis)] - origin;
            cropped_[static_cast<size_t>(corner * 2 + axis)] = static_cast<float>(origin + alongX * x + alongY * y);
        }
    }
    return cropped_;
}

}  // namespace zanvio
