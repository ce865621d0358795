#include "gpu/filters/pixellation_filter.h"

#include <algorithm>

#include "gpu/processing_queue.h"

namespace zanvio {
namespace {
// The narrowest cell before the frame size is known.
constexpr int kWidestExpectedFrame = 2048;
}  // namespace

PixellationFilter::PixellationFilter(const std::string& fragmentShader)
    : ShaderFilter(fragmentShader), aspectUniform_(uniformLocation("aspectRatio")) {
    setFloat(aspectUniform_, 1.0f);
}

double PixellationFilter::cellWidthForFrame(const ShaderFilter& filter, const double& fractionalWidth) {
    const ImageSize frame = filter.outputFrameSize();
    return std::max(fractionalWidth, 1.0 / (frame.empty() ? kWidestExpectedFrame : frame.width));
}

void PixellationFilter::setFractionalWidthOfPixel(double width) {
    // The cell width depends on the frame size, which the processing queue owns.
    ProcessingQueue::shared().runSync([&] { fractionalWidth_.set(width); });
}

void PixellationFilter::setupFilterForSize(ImageSize /*outputSize*/) {
    fractionalWidth_.upload();
    const ImageSize input = inputSize();
    setFloat(aspectUniform_, static_cast<float>(input.height) / static_cast<float>(input.width));
}

}  // namespace zanvio
