#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "base/rgba_image.h"
#include "camera/capture_mode.h"

namespace zanvio {

class FrameRecycler;
class JpegFrameDecoder;

// Turns the buffers of a camera streaming in one packing and size into landscape frames (JPEG
// pictures decoded first), in recycled memory. Used by one thread at a time.
class CapturedFrameReader {
public:
    // Throws MediaError when JPEG pictures cannot be decoded here.
    CapturedFrameReader(CaptureEncoding encoding, int width, int height);
    ~CapturedFrameReader();
    CapturedFrameReader(const CapturedFrameReader&) = delete;
    CapturedFrameReader& operator=(const CapturedFrameReader&) = delete;

    // The frame in a buffer with rows of the stride (0: rows packed without padding, as some
    // senders leave it unsaid); nothing for a damaged or short one.
    std::shared_ptr<const RgbaImage> read(std::span<const uint8_t> bytes, int stride);

private:
    CaptureEncoding encoding_;
    int width_;
    int height_;
    std::unique_ptr<JpegFrameDecoder> jpeg_;
    std::shared_ptr<FrameRecycler> recycler_;
};

}  // namespace zanvio
