/*
 * Runs single pictures through the frame graph and prepares pictures on the CPU, both by turning
 * them into camera orientation and by shrinking or enlarging them. A buffer from cameraBufferFor,
 * rendered by renderStill with the same code, comes out upright, because both follow the same
 * texture coordinate table.
 */
#include "gpu/still_render.h"

#include <algorithm>

#include "gpu/picture_sources.h"
#include "gpu/rotation.h"

namespace zanvio {

// Both connections must exist before processImage sends the frame. They are undone afterwards so
// the caller's filter can be used again without feeding this sink.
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

// Walks the upright pixels and writes each to the place where the pipeline would read it.
// Half-pixel centres keep truncation away from texel edges: in a width of 4, pixel 0 has x =
// 0.125, and a mirrored u = 0.875 gives 3.5, hence column 3.
RgbaImage cameraBufferFor(const RgbaImage& upright, int code) {
    const bool swapped = rotationSwapsWidthAndHeight(code);
    RgbaImage buffer(swapped ? upright.height : upright.width, swapped ? upright.width : upright.height);
    const QuadCoordinates& corners = textureCoordinatesForRotation(code);
    for (int j = 0; j < upright.height; ++j) {
        for (int i = 0; i < upright.width; ++i) {
            const double x = (i + 0.5) / upright.width;
            const double y = (j + 0.5) / upright.height;
            // The corner table is affine in the output position.
            const double u = corners[0] + (corners[2] - corners[0]) * x + (corners[4] - corners[0]) * y;
            const double v = corners[1] + (corners[3] - corners[1]) * x + (corners[5] - corners[1]) * y;
            const int bx = std::clamp(static_cast<int>(u * buffer.width), 0, buffer.width - 1);
            const int by = std::clamp(static_cast<int>(v * buffer.height), 0, buffer.height - 1);
            std::copy_n(upright.pixel(i, j), 4, buffer.pixel(bx, by));
        }
    }
    return buffer;
}

RgbaImage resizeAveraging(const RgbaImage& source, int width, int height) {
    RgbaImage result(width, height);
    for (int j = 0; j < height; ++j) {
        const int y0 = j * source.height / height;
        // Integer bounds split the rows without gaps when shrinking: 5 rows to 2 gives rows 0-1
        // and 2-4. When enlarging, the bounds can coincide, so at least one row is kept, which
        // also keeps the divisor above zero.
        const int y1 = std::max(y0 + 1, (j + 1) * source.height / height);
        for (int i = 0; i < width; ++i) {
            const int x0 = i * source.width / width;
            const int x1 = std::max(x0 + 1, (i + 1) * source.width / width);
            int sums[4] = {0, 0, 0, 0};
            for (int y = y0; y < y1; ++y) {
                for (int x = x0; x < x1; ++x) {
                    for (int c = 0; c < 4; ++c) {
                        sums[c] += source.pixel(x, y)[c];
                    }
                }
            }
            const int count = (x1 - x0) * (y1 - y0);
            for (int c = 0; c < 4; ++c) {
                // Integer division rounds the average down.
                result.pixel(i, j)[c] = static_cast<uint8_t>(sums[c] / count);
            }
        }
    }
    return result;
}

}  // namespace zanvio
