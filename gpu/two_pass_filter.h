#pragma once

#include <memory>
#include <string>

#include "gpu/filter_group.h"
#include "gpu/shader_filter.h"

namespace zanvio {

// One pass of a two-pass sampling filter: `texelWidthOffset` and `texelHeightOffset` step one
// texel (times a spacing) along one axis of the pass's output, expressed in input texture units.
class TexelStepPass : public ShaderFilter {
public:
    enum class Axis { kVertical, kHorizontal };

    TexelStepPass(const std::string& vertexShader, const std::string& fragmentShader, Axis axis);

    // Re-runs the offsets for the current frame size.
    void setTexelSpacing(double spacing);
    double texelSpacing() const { return spacing_; }
    // Tells whether the program, with its uniforms as set, reads only whole texel steps from the
    // centre: with a whole spacing, every read then lands on a texel.
    void setReadsWholeSteps(bool whole);

protected:
    void setupFilterForSize(ImageSize outputSize) override;
    bool readsLandOnTexels() const override;

private:
    void uploadOffsets(ImageSize outputSize);

    Axis axis_;
    int widthOffsetUniform_;
    int heightOffsetUniform_;
    double spacing_ = 1.0;
    bool wholeSteps_ = false;
};

// Two programs one after the other, the second reading the first's output: the first steps along
// the output's vertical axis, the second along its horizontal axis.
class TwoPassFilter : public FilterGroup {
public:
    TwoPassFilter(const std::string& firstVertex, const std::string& firstFragment, const std::string& secondVertex,
                  const std::string& secondFragment);
    // The same program for both passes.
    TwoPassFilter(const std::string& vertexShader, const std::string& fragmentShader);

    void setVerticalTexelSpacing(double spacing) { firstPass_->setTexelSpacing(spacing); }
    void setHorizontalTexelSpacing(double spacing) { secondPass_->setTexelSpacing(spacing); }
    double verticalTexelSpacing() const { return firstPass_->texelSpacing(); }
    double horizontalTexelSpacing() const { return secondPass_->texelSpacing(); }

    TexelStepPass& firstPass() { return *firstPass_; }
    TexelStepPass& secondPass() { return *secondPass_; }

protected:
    // Uploads a float to the uniform of that name in both programs.
    void setFloatInBothPasses(const char* name, float value);
    void setReadsWholeStepsInBothPasses(bool whole);

private:
    std::shared_ptr<TexelStepPass> firstPass_;
    std::shared_ptr<TexelStepPass> secondPass_;
};

}  // namespace zanvio
