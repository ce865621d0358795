#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>

namespace zanvio {

// A decoded Y'CbCr picture in the decoder's planes: chroma subsampled by the shifts.
struct DecodedYuvPlanes {
    int width = 0;
    int height = 0;
    const uint8_t* luma = nullptr;
    const uint8_t* blue = nullptr;
    const uint8_t* red = nullptr;
    int lumaStride = 0;
    int chromaStride = 0;  // 0 for a grey picture: one neutral chroma sample serves every pixel
    int chromaStep = 1;
    int chromaShiftX = 0;
    int chromaShiftY = 0;
    bool fullRange = true;
};

// Decodes the JPEG pictures a camera sends one after the other (MJPEG), without converting them.
// Used by one thread at a time.
class JpegFrameDecoder {
public:
    // Throws MediaError when no JPEG decoder is available.
    JpegFrameDecoder();
    ~JpegFrameDecoder();
    JpegFrameDecoder(const JpegFrameDecoder&) = delete;
    JpegFrameDecoder& operator=(const JpegFrameDecoder&) = delete;

    // The picture in the bytes, valid until the next call; nothing for bytes that hold no picture
    // it can show (cameras send a damaged frame now and then).
    std::optional<DecodedYuvPlanes> decode(std::span<const uint8_t> jpeg);

private:
    class Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace zanvio
