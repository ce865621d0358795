/*
 * Keys a looping movie over 4:2:0 frames in integer arithmetic. The constructor prepares what
 * stays the same from frame to frame: the taps for each output column and row, and a table of the
 * frame's share by the movie's chroma. apply decodes the movie's picture for the time, mixes two
 * of its rows into line buffers, keys each pixel along them and averages the chroma over 2x2
 * blocks. The buffers are members, so one object works on one frame at a time.
 */
#include "effects/frame_chroma_key.h"

#include <algorithm>
#include <cmath>

#include "media/media_error.h"
#include "media/rgba_to_yuv.h"

namespace zanvio {
namespace {

using Tap = FrameChromaKey::Tap;

// The weight that stands for all of a value. Mixing along both the height and the width multiplies
// two such weights, hence the shift by 16 in between; 255 * 65536 still fits an int.
constexpr int kWhole = 256;
// The luma level of RGB one half.
constexpr double kMidGreyLuma = 16.0 + 127.5 / 1.164383;

double smoothstep(double edge0, double edge1, double x) {
    const double t = std::clamp((x - edge0) / (edge1 - edge0), 0.0, 1.0);
    return t * t * (3.0 - 2.0 * t);
}

// Pixel centres meet pixel centres, as texture coordinates do; the edges clamp.
std::vector<Tap> tapsAlong(int outputLength, int inputLength) {
    std::vector<Tap> taps(static_cast<size_t>(outputLength));
    for (int i = 0; i < outputLength; ++i) {
        // Two input pixels stretched over four give the positions 0, 0.25, 0.75 and 1, the outer
        // two clamped from -0.25 and 1.25.
        const double position =
            std::clamp((i + 0.5) * inputLength / outputLength - 0.5, 0.0, static_cast<double>(inputLength - 1));
        const int low = static_cast<int>(position);
        // At the last pixel both neighbours are the same one, which keeps reads inside the
        // picture. The weight can round up to 256, which takes the second neighbour alone.
        taps[static_cast<size_t>(i)] = {low, std::min(low + 1, inputLength - 1),
                                        static_cast<int>(std::lround((position - low) * kWhole))};
    }
    return taps;
}

// One row of the movie's plane mixed with the next as a tap along the height weighs them, in 256ths.
void mixRows(const uint8_t* top, const uint8_t* bottom, const Tap& row, std::vector<int>& into) {
    for (size_t i = 0; i < into.size(); ++i) {
        into[i] = top[i] * (kWhole - row.weight) + bottom[i] * row.weight;
    }
}

// A value between two of a mixed row's, rounded.
int between(const std::vector<int>& line, int low, int high, const Tap& column) {
    return (line[static_cast<size_t>(low)] * (kWhole - column.weight) + line[static_cast<size_t>(high)] * column.weight +
            kWhole * kWhole / 2) >> 16;
}

// One value's mix of the movie's and the frame's, by the frame's share in 256ths.
int mix(int movie, int frame, int frameShare) {
    // A share of 0 gives exactly the movie and 256 exactly the frame. The shift rounds down for
    // negative differences too: movie 100, frame 50 and share 128 give 100 - 25 = 75.
    return movie + (((frame - movie) * frameShare + kWhole / 2) >> 8);
}

}  // namespace

// Members are initialised in the order of their declaration, so movie_ must stay declared ahead of
// everything that takes its size.
FrameChromaKey::FrameChromaKey(const std::filesystem::path& movie, const ChromaKeySettings& settings, ImageSize size)
    : movie_(movie),
      columns_(tapsAlong(size.width, movie_.size().width)),
      rows_(tapsAlong(size.height, movie_.size().height)),
      movieHeight_(movie_.size().height),
      lumaLine_(static_cast<size_t>(movie_.size().width)),
      blueLine_(static_cast<size_t>(movie_.size().width / 2)),
      redLine_(static_cast<size_t>(movie_.size().width / 2)),
      blueSums_(static_cast<size_t>(size.width / 2)),
      redSums_(static_cast<size_t>(size.width / 2)) {
    // Pure green, put through the blend's own function so that the key and the table's colours are
    // measured in the same coordinates.
    const Point key = ChromaKeyBlendFilter::chroma(0.0, 1.0, 0.0);
    for (int blue = 0; blue < 256; ++blue) {
        for (int red = 0; red < 256; ++red) {
            // The blend's chroma hardly depends on luma: a mid grey's colour with this chroma does.
            const std::array<double, 3> rgb = bt601::rgbOf(kMidGreyLuma, blue, red);
            const Point chroma = ChromaKeyBlendFilter::chroma(rgb[0] / 255.0, rgb[1] / 255.0, rgb[2] / 255.0);
            const double distance = std::hypot(chroma.x - key.x, chroma.y - key.y);
            // The frame shows fully up to the threshold and not at all beyond threshold plus
            // smoothing. With 0.4 and 0.1, a distance of 0.45 lies halfway and gives a share of
            // 0.5, stored as 128.
            const double share = 1.0 - smoothstep(settings.threshold, settings.threshold + settings.smoothing, distance);
            frameShare_[static_cast<size_t>(blue) << 8 | static_cast<size_t>(red)] =
                static_cast<uint16_t>(std::lround(share * kWhole));
        }
    }
}

void FrameChromaKey::apply(const Yuv420View& frame, double seconds, Yuv420Picture& into) {
    movie_.decodeFrameAt(seconds, true);
    const Yuv420View over = movie_.picture420();
    // The taps and line buffers were sized for the movie as it was opened; a picture of another
    // size would be read or written out of bounds.
    if (over.size.width != static_cast<int>(lumaLine_.size()) || over.size.height != movieHeight_) {
        throw MediaError("the pictures of an overlay movie change size");
    }
    const Yuv420Planes out = into.planes();
    const int width = frame.size.width;
    for (int y = 0; y < frame.size.height; ++y) {
        const Tap& row = rows_[static_cast<size_t>(y)];
        mixRows(over.luma + row.low * over.lumaStride, over.luma + row.high * over.lumaStride, row, lumaLine_);
        // The luma tap's rows halved give the chroma rows. Rows 2 and 3 both fall on chroma row 1,
        // so nothing is mixed there; rows 3 and 4 mix chroma rows 1 and 2.
        mixRows(over.blue + row.low / 2 * over.blueStride, over.blue + row.high / 2 * over.blueStride, row, blueLine_);
        mixRows(over.red + row.low / 2 * over.redStride, over.red + row.high / 2 * over.redStride, row, redLine_);
        const uint8_t* frameLuma = frame.luma + static_cast<ptrdiff_t>(y) * frame.lumaStride;
        const uint8_t* frameBlue = frame.blue + static_cast<ptrdiff_t>(y / 2) * frame.blueStride;
        const uint8_t* frameRed = frame.red + static_cast<ptrdiff_t>(y / 2) * frame.redStride;
        uint8_t* outLuma = out.luma + static_cast<ptrdiff_t>(y) * out.lumaStride;
        // Sums start on the even row of a pair and are written out after the odd one, so the
        // frame's height must be even.
        if (y % 2 == 0) {
            std::fill(blueSums_.begin(), blueSums_.end(), 0);
            std::fill(redSums_.begin(), redSums_.end(), 0);
        }
        for (int x = 0; x < width; ++x) {
            const Tap& column = columns_[static_cast<size_t>(x)];
            // Each movie pixel has its block's chroma.
            const int blue = between(blueLine_, column.low / 2, column.high / 2, column);
            const int red = between(redLine_, column.low / 2, column.high / 2, column);
            const int share = frameShare_[static_cast<size_t>(blue) << 8 | static_cast<size_t>(red)];
            outLuma[x] = static_cast<uint8_t>(mix(between(lumaLine_, column.low, column.high, column), frameLuma[x], share));
            // The four pixels of a block share the frame's chroma but can differ in their share,
            // so each is mixed before the block is averaged.
            blueSums_[static_cast<size_t>(x / 2)] += mix(blue, frameBlue[x / 2], share);
            redSums_[static_cast<size_t>(x / 2)] += mix(red, frameRed[x / 2], share);
        }
        if (y % 2 != 0) {
            uint8_t* outBlue = out.blue + static_cast<ptrdiff_t>(y / 2) * out.blueStride;
            uint8_t* outRed = out.red + static_cast<ptrdiff_t>(y / 2) * out.redStride;
            for (int x = 0; x < width / 2; ++x) {
                // Adding 2 rounds the average of four: a sum of 402 gives 101.
                outBlue[x] = static_cast<uint8_t>((blueSums_[static_cast<size_t>(x)] + 2) >> 2);
                outRed[x] = static_cast<uint8_t>((redSums_[static_cast<size_t>(x)] + 2) >> 2);
            }
        }
    }
}

}  // namespace zanvio
