#pragma once

#include <array>
#include <memory>
#include <string>

#include "gpu/shader_filter.h"

namespace zanvio {

class StillPictureSource;

// A shader filter with two inputs: input 0 (the base) at `inputImageTexture` and
// `textureCoordinate`, input 1 (the overlay) at `inputImageTexture2` and `textureCoordinate2`, each
// turned by its own rotation code. It renders once both inputs have delivered a frame since its
// last render; an input marked as still keeps its frame, so after its first frame it counts as
// present at every render. The output has the base's size and timestamp.
class TwoInputFilter : public ShaderFilter {
public:
    static const char* const kVertexShader;

    explicit TwoInputFilter(const std::string& fragmentShader);

    // Marks an input as fed by a still picture.
    void setInputIsStill(int index);

    // FrameTarget
    void setInputSize(ImageSize size, int index) override;
    void setInputFramebuffer(FramebufferPtr framebuffer, int index) override;
    void setInputRotation(int code, int index) override;
    void newFrameReady(MediaTime time, int index) override;
    int nextAvailableInputIndex() const override;
    void reserveInputIndex(int index) override;
    void releaseInputIndex(int index) override;

private:
    static constexpr int kInputs = 2;
    static bool isInput(int index) { return index >= 0 && index < kInputs; }
    void render();

    // Touched on the processing queue only.
    std::array<bool, kInputs> reserved_{};
    std::array<bool, kInputs> still_{};
    std::array<bool, kInputs> received_{};
    MediaTime baseTime_;
    FramebufferPtr overlayFramebuffer_;
    int overlayRotation_ = 0;
    int overlayTextureUniform_ = -1;
    int overlayCoordinateAttribute_ = -1;
};

// Connects a still picture to the filter's input 1, marked as still, and sends the picture once.
void attachStillPicture(StillPictureSource& picture, const std::shared_ptr<TwoInputFilter>& filter);

}  // namespace zanvio
