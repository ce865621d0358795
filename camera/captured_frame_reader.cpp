/*
 * Turns one camera buffer into a landscape RGBA frame in two steps: first it describes where the
 * samples lie, then it has them cropped, turned and converted into an image from the recycler.
 * JPEG buffers pass through a decoder first, and their size comes from the decoded picture rather
 * than from the constructor.
 */
#include "camera/captured_frame_reader.h"

#include "camera/captured_picture.h"
#include "camera/frame_recycler.h"
#include "media/jpeg_frame_decoder.h"

namespace zanvio {

CapturedFrameReader::CapturedFrameReader(CaptureEncoding encoding, int width, int height)
    : encoding_(encoding), width_(width), height_(height), recycler_(std::make_shared<FrameRecycler>()) {
    if (encoding_ == CaptureEncoding::jpeg) {
        jpeg_ = std::make_unique<JpegFrameDecoder>();
    }
}

CapturedFrameReader::~CapturedFrameReader() = default;

namespace {

// Bytes a row of the first plane takes without padding.
int packedStride(CaptureEncoding encoding, int width) {
    switch (encoding) {
        // Two pixels share four bytes, so an odd width rounds up to a whole pair: 5 pixels take 12
        // bytes.
        case CaptureEncoding::yuyv: return (width + 1) / 2 * 4;
        case CaptureEncoding::nv12:
        case CaptureEncoding::i420: return width;
        case CaptureEncoding::rgb24:
        case CaptureEncoding::bgr24: return width * 3;
        case CaptureEncoding::rgbx:
        case CaptureEncoding::bgrx: return width * 4;
        // Compressed data has no rows; the 0 this leads to is not used when decoding.
        case CaptureEncoding::jpeg: break;
    }
    return 0;
}

}  // namespace

std::shared_ptr<const RgbaImage> CapturedFrameReader::read(std::span<const uint8_t> bytes, int stride) {
    if (stride <= 0) {
        stride = packedStride(encoding_, width_);
    }
    std::optional<CapturedPicture> picture;
    switch (encoding_) {
        case CaptureEncoding::jpeg:
            if (const auto planes = jpeg_->decode(bytes)) {
                picture = capturedFromDecoded(*planes);
            }
            break;
        case CaptureEncoding::yuyv: picture = yuy2Picture(bytes, width_, height_, stride); break;
        case CaptureEncoding::nv12: picture = nv12Picture(bytes, width_, height_, stride); break;
        case CaptureEncoding::i420: picture = i420Picture(bytes, width_, height_, stride); break;
        case CaptureEncoding::rgb24: picture = rgbPicture(bytes, width_, height_, stride, RgbOrder::rgb24); break;
        case CaptureEncoding::bgr24: picture = rgbPicture(bytes, width_, height_, stride, RgbOrder::bgr24); break;
        case CaptureEncoding::rgbx: picture = rgbPicture(bytes, width_, height_, stride, RgbOrder::rgbx); break;
        case CaptureEncoding::bgrx: picture = rgbPicture(bytes, width_, height_, stride, RgbOrder::bgrx); break;
    }
    // Reached when decoding failed or the buffer is too small for its size and stride; no image
    // has been taken from the recycler yet.
    if (!picture) {
        return nullptr;
    }
    std::shared_ptr<RgbaImage> landscape = recycler_->take();
    // The picture only points into the bytes or the decoder's output, so the conversion has to
    // finish before read returns. An image of the wrong size is replaced in there.
    landscapeBufferFromCaptured(*picture, *landscape);
    return landscape;
}

}  // namespace zanvio
