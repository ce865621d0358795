#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <vector>

#include "effects/frame_colour_stage.h"
#include "media/movie_decoder.h"

namespace zanvio {

// A looping movie stretched over 4:2:0 frames, the frame showing where the movie is near green in
// chroma: the GPU's chroma-key blend, the movie sampled as the GPU samples its picture (bilinearly
// between its pixels, each pixel with its block's chroma) and keyed at every pixel.
class FrameChromaKey : public FrameColourStage {
public:
    // Throws MediaError when the movie cannot be read.
    FrameChromaKey(const std::filesystem::path& movie, const ChromaKeySettings& settings, ImageSize size);

    void apply(const Yuv420View& frame, double seconds, Yuv420Picture& into) override;

    // Where an output pixel reads the movie along one side: between two of its pixels, the
    // second weighing `weight` 256ths.
    struct Tap {
        int low;
        int high;
        int weight;
    };

private:
    MovieDecoder movie_;
    std::vector<Tap> columns_;
    std::vector<Tap> rows_;
    int movieHeight_;
    // How much of the frame shows, in 256ths, by the movie's Cb and Cr.
    std::array<uint16_t, 256 * 256> frameShare_;
    // The movie's planes at the row being worked, mixed along the height, in 256ths.
    std::vector<int> lumaLine_;
    std::vector<int> blueLine_;
    std::vector<int> redLine_;
    // A row pair's chroma sums, four pixels a block.
    std::vector<int> blueSums_;
    std::vector<int> redSums_;
};

}  // namespace zanvio
