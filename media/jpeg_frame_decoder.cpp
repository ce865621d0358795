/*
 * Feeds each JPEG to one long-lived FFmpeg decoder and hands back pointers into the decoded
 * frame's own planes, so no pixel is copied or converted. The input buffer, packet and frame are
 * reused from call to call, which is why a result lasts only until the next decode. Bytes that
 * fail to decode and pixel formats outside the known table both come back as nothing.
 */
#include "media/jpeg_frame_decoder.h"

#include <vector>

#include "media/ffmpeg.h"

namespace zanvio {
namespace {

// Static storage, because returned planes may point at it after decode has ended.
constexpr uint8_t kNeutralChroma = 128;

// The shifts map luma to chroma positions: with shiftX 1, luma columns 6 and 7 both use chroma
// column 3.
struct Subsampling {
    int shiftX;
    int shiftY;
    bool fullRange;
};

std::optional<Subsampling> subsamplingOf(int format) {
    switch (format) {
        case AV_PIX_FMT_YUVJ420P: return Subsampling{1, 1, true};
        case AV_PIX_FMT_YUVJ422P: return Subsampling{1, 0, true};
        case AV_PIX_FMT_YUVJ444P: return Subsampling{0, 0, true};
        case AV_PIX_FMT_YUV420P: return Subsampling{1, 1, false};
        case AV_PIX_FMT_YUV422P: return Subsampling{1, 0, false};
        case AV_PIX_FMT_YUV444P: return Subsampling{0, 0, false};
        case AV_PIX_FMT_GRAY8: return Subsampling{0, 0, true};
        default: return std::nullopt;
    }
}

}  // namespace

class JpegFrameDecoder::Impl {
public:
    Impl() {
        const AVCodec* codec = avcodec_find_decoder(AV_CODEC_ID_MJPEG);
        if (!codec) {
            throw MediaError("FFmpeg has no JPEG decoder");
        }
        context_.reset(avcodec_alloc_context3(codec));
        ffmpeg::check(avcodec_open2(context_.get(), codec, nullptr), "cannot open the JPEG decoder");
    }

    std::optional<DecodedYuvPlanes> decode(std::span<const uint8_t> jpeg) {
        // The decoder reads a little past the end of its input: that tail must be zeros.
        input_.assign(jpeg.begin(), jpeg.end());
        input_.resize(jpeg.size() + AV_INPUT_BUFFER_PADDING_SIZE, 0);
        // input_ may have moved when it grew, so the pointer is set anew for each picture.
        packet_->data = input_.data();
        // The size leaves the padding out, so the decoder does not take the zeros for picture
        // data.
        packet_->size = static_cast<int>(jpeg.size());
        av_frame_unref(frame_.get());
        if (jpeg.empty() || avcodec_send_packet(context_.get(), packet_.get()) < 0 ||
            avcodec_receive_frame(context_.get(), frame_.get()) < 0) {
            return std::nullopt;
        }
        const auto subsampling = subsamplingOf(frame_->format);
        if (!subsampling) {
            return std::nullopt;
        }
        DecodedYuvPlanes planes;
        planes.width = frame_->width;
        planes.height = frame_->height;
        planes.luma = frame_->data[0];
        planes.lumaStride = frame_->linesize[0];
        planes.chromaShiftX = subsampling->shiftX;
        planes.chromaShiftY = subsampling->shiftY;
        // A plain YUV format can still be full range when the frame's colour tag says so.
        planes.fullRange = subsampling->fullRange || frame_->color_range == AVCOL_RANGE_JPEG;
        if (frame_->format == AV_PIX_FMT_GRAY8) {
            planes.blue = planes.red = &kNeutralChroma;
            planes.chromaStride = 0;
            planes.chromaStep = 0;
        } else {
            planes.blue = frame_->data[1];
            planes.red = frame_->data[2];
            planes.chromaStride = frame_->linesize[1];
        }
        return planes;
    }

private:
    ffmpeg::CodecContext context_;
    ffmpeg::Frame frame_ = ffmpeg::allocateFrame();
    ffmpeg::Packet packet_ = ffmpeg::allocatePacket();
    std::vector<uint8_t> input_;
};

JpegFrameDecoder::JpegFrameDecoder() : impl_(std::make_unique<Impl>()) {}

// Defined here, where Impl is complete, as unique_ptr needs that to delete it.
JpegFrameDecoder::~JpegFrameDecoder() = default;

std::optional<DecodedYuvPlanes> JpegFrameDecoder::decode(std::span<const uint8_t> jpeg) {
    return impl_->decode(jpeg);
}

}  // namespace zanvio
