/*
 * Splits a sampling effect into a vertical pass followed by a horizontal one, each telling its
 * shader how far apart neighbouring reads lie. The offsets depend on spacing, output size and
 * rotation, and are stored as uniforms when the output size changes or a new spacing is set. The
 * group wires the passes so that frames enter the first and leave the second.
 */
#include "gpu/two_pass_filter.h"

#include <cmath>

#include "gpu/processing_queue.h"
#include "gpu/rotation.h"

namespace zanvio {

TexelStepPass::TexelStepPass(const std::string& vertexShader, const std::string& fragmentShader, Axis axis)
    : ShaderFilter(vertexShader, fragmentShader),
      axis_(axis),
      widthOffsetUniform_(uniformLocation("texelWidthOffset")),
      heightOffsetUniform_(uniformLocation("texelHeightOffset")) {}

// The base class asks for offsets only on a size change, so a new spacing must upload its own.
// Before an input size is known there is nothing to divide by, and the first frame does it
// instead.
void TexelStepPass::setTexelSpacing(double spacing) {
    ProcessingQueue::shared().runSync([&] {
        spacing_ = spacing;
        if (!inputSize().empty()) {
            uploadOffsets(outputFrameSize());
        }
    });
}

void TexelStepPass::setReadsWholeSteps(bool whole) {
    ProcessingQueue::shared().runSync([&] { wholeSteps_ = whole; });
}

// Spacings of 1 or 2 qualify; 1.5 puts reads between texels, where linear sampling is needed.
bool TexelStepPass::readsLandOnTexels() const {
    return wholeSteps_ && spacing_ == std::floor(spacing_);
}

void TexelStepPass::setupFilterForSize(ImageSize outputSize) {
    uploadOffsets(outputSize);
}

// Both offsets are uploaded, so the unused axis is set to zero. For a vertical pass at spacing 1,
// an unturned 640x480 input gets a height offset of 1/480. With code 1 the output is 480x640, and
// the step becomes a width offset of 1/640, one texel of the input's width.
void TexelStepPass::uploadOffsets(ImageSize outputSize) {
    float width = 0.0f;
    float height = 0.0f;
    if (axis_ == Axis::kHorizontal) {
        width = static_cast<float>(spacing_ / outputSize.width);
    } else if (rotationSwapsWidthAndHeight(inputRotation())) {
        // The output's vertical axis runs along the input's x axis.
        width = static_cast<float>(spacing_ / outputSize.height);
    } else {
        height = static_cast<float>(spacing_ / outputSize.height);
    }
    setFloat(widthOffsetUniform_, width);
    setFloat(heightOffsetUniform_, height);
}

TwoPassFilter::TwoPassFilter(const std::string& firstVertex, const std::string& firstFragment,
                             const std::string& secondVertex, const std::string& secondFragment)
    : firstPass_(std::make_shared<TexelStepPass>(firstVertex, firstFragment, TexelStepPass::Axis::kVertical)),
      secondPass_(std::make_shared<TexelStepPass>(secondVertex, secondFragment, TexelStepPass::Axis::kHorizontal)) {
    addFilter(firstPass_);
    addFilter(secondPass_);
    firstPass_->addTarget(secondPass_);
    setInitialFilters({firstPass_});
    setTerminalFilter(secondPass_);
}

TwoPassFilter::TwoPassFilter(const std::string& vertexShader, const std::string& fragmentShader)
    : TwoPassFilter(vertexShader, fragmentShader, vertexShader, fragmentShader) {}

// Locations are looked up per program since they may differ. A program lacking the name yields -1,
// which setFloat ignores.
void TwoPassFilter::setFloatInBothPasses(const char* name, float value) {
    firstPass_->setFloat(firstPass_->uniformLocation(name), value);
    secondPass_->setFloat(secondPass_->uniformLocation(name), value);
}

void TwoPassFilter::setReadsWholeStepsInBothPasses(bool whole) {
    firstPass_->setReadsWholeSteps(whole);
    secondPass_->setReadsWholeSteps(whole);
}

}  // namespace zanvio
