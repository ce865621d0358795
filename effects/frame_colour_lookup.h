#pragma once

#include <array>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "base/rgba_image.h"
#include "effects/frame_colour_stage.h"

namespace zanvio {

// The colour lookup of a lookup picture (8x8 tiles of 64x64: blue picks the tile, red the column,
// green the row) on 4:2:0 frames. A colour is worked out as the GPU's stage works it, to RGB,
// through the cube trilinearly and back, the first time a frame holds it; the answer is kept for
// every later pixel of that colour.
class FrameColourLookup : public FrameColourStage {
public:
    // Throws MediaError when the picture is not 512x512.
    explicit FrameColourLookup(const RgbaImage& lookupPicture);

    void apply(const Yuv420View& frame, double seconds, Yuv420Picture& into) override;

private:
    static constexpr int kSteps = 64;

    // A colour's answer: the looked-up colour's luma in the highest byte, its Cr and its Cb in
    // quarter levels in the 12 bits below each. The luma is never 0 in studio range, so 0 marks a
    // colour not met yet.
    uint32_t answer(uint32_t luma, uint32_t blue, uint32_t red);
    uint32_t workOut(uint32_t luma, uint32_t blue, uint32_t red) const;

    std::array<std::array<float, 3>, kSteps * kSteps * kSteps> cube_;
    // Every 4:2:0 colour's answer, by Cb, Cr and luma from the highest byte, so a chroma block's
    // pixels lie near each other. Zeroed by the system page by page as first touched, so the
    // colours never met cost no memory.
    std::unique_ptr<uint32_t[], decltype(&std::free)> answers_{nullptr, &std::free};
};

}  // namespace zanvio
