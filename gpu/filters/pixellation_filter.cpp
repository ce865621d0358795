#include "gpu/filters/pixellation_filter.h"

#include <algorithm>

#include "gpu/processing_queue.h"

namespace zanvio {
namespace {
// The narrowest cell before the frame size is known.
constexpr int kWidestExpectedFrame = 2048;
}  // namespace

PixellationFilter::PixellationFilter(const std::string& fragmentShader)
    : ShaderFilter(fragmentShader),
      widthUniform_(uniformLocation("fractionalWidthOfPixel")),
      aspectUniform_(uniformLocation("aspectRatio")) {
    setFloat(aspectUniform_, 1.0f);
}

void PixellationFilter::setFractionalWidthOfPixel(double width) {
    ProcessingQueue::shared().runSync([&] {
        fractionalWidth_ = width;
        uploadCellWidth(inputSize().empty() ? kWidestExpectedFrame : outputFrameSize().width);
    });
}

void PixellationFilter::setupFilterForSize(ImageSize outputSize) {
    uploadCellWidth(outputSize.width);
    const ImageSize input = inputSize();
    setFloat(aspectUniform_, static_cast<float>(input.height) / static_cast<float>(input.width));
}

void PixellationFilter::uploadCellWidth(int frameWidth) {
    setFloat(widthUniform_, static_cast<float>(std::max(fractionalWidth_, 1.0 / frameWidth)));
}

}  // namespace zanvio
