#include "media/picture_file.h"

#include <cstring>

extern "C" {
#include <libavutil/opt.h>
}

#include "base/atomic_file.h"
#include "media/ffmpeg.h"

namespace zanvio {
namespace {

RgbaImage convertToRgba(const AVFrame& frame) {
    RgbaImage image(frame.width, frame.height);
    ffmpeg::ScaleContext scaler(sws_getContext(frame.width, frame.height, static_cast<AVPixelFormat>(frame.format),
                                               frame.width, frame.height, AV_PIX_FMT_RGBA, SWS_POINT | SWS_ACCURATE_RND,
                                               nullptr, nullptr, nullptr));
    if (!scaler) {
        throw ffmpeg::MediaError("cannot convert picture format");
    }
    uint8_t* destination[1] = {image.pixels.data()};
    const int strides[1] = {image.width * 4};
    sws_scale(scaler.get(), frame.data, frame.linesize, 0, frame.height, destination, strides);
    return image;
}

std::vector<uint8_t> encodePicture(const RgbaImage& image, AVCodecID codecId, AVPixelFormat format, int quality) {
    const AVCodec* codec = avcodec_find_encoder(codecId);
    if (!codec) {
        throw ffmpeg::MediaError("no picture encoder");
    }
    ffmpeg::CodecContext context(avcodec_alloc_context3(codec));
    context->width = image.width;
    context->height = image.height;
    context->pix_fmt = format;
    context->time_base = AVRational{1, 25};
    if (codecId == AV_CODEC_ID_PNG) {
        // Row prediction and the strongest deflate: colour cubes and gradients shrink several times.
        av_opt_set(context->priv_data, "pred", "mixed", 0);
        context->compression_level = 9;
    }
    if (quality > 0) {
        context->flags |= AV_CODEC_FLAG_QSCALE;
        context->global_quality = FF_QP2LAMBDA * quality;
        context->color_range = AVCOL_RANGE_JPEG;
    }
    ffmpeg::check(avcodec_open2(context.get(), codec, nullptr), "cannot open picture encoder");

    ffmpeg::Frame frame = ffmpeg::allocateFrame();
    frame->width = image.width;
    frame->height = image.height;
    frame->format = format;
    frame->quality = context->global_quality;
    ffmpeg::check(av_frame_get_buffer(frame.get(), 0), "cannot allocate picture");
    ffmpeg::ScaleContext scaler(sws_getContext(image.width, image.height, AV_PIX_FMT_RGBA, image.width, image.height,
                                               format, SWS_BICUBIC | SWS_ACCURATE_RND, nullptr, nullptr, nullptr));
    const uint8_t* source[1] = {image.pixels.data()};
    const int strides[1] = {image.width * 4};
    sws_scale(scaler.get(), source, strides, 0, image.height, frame->data, frame->linesize);

    ffmpeg::check(avcodec_send_frame(context.get(), frame.get()), "cannot encode picture");
    ffmpeg::check(avcodec_send_frame(context.get(), nullptr), "cannot encode picture");
    ffmpeg::Packet packet = ffmpeg::allocatePacket();
    std::vector<uint8_t> bytes;
    while (avcodec_receive_packet(context.get(), packet.get()) == 0) {
        bytes.insert(bytes.end(), packet->data, packet->data + packet->size);
        av_packet_unref(packet.get());
    }
    return bytes;
}

}  // namespace

RgbaImage loadPicture(const std::filesystem::path& path) {
    const std::string name = path.string();
    ffmpeg::InputFormat input = ffmpeg::openInput(name);
    const int streamIndex = av_find_best_stream(input.get(), AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (streamIndex < 0) {
        throw ffmpeg::MediaError(name + " is not a picture");
    }
    ffmpeg::CodecContext decoder = ffmpeg::openDecoder(*input->streams[streamIndex]);
    ffmpeg::Packet packet = ffmpeg::allocatePacket();
    ffmpeg::Frame frame = ffmpeg::allocateFrame();
    while (av_read_frame(input.get(), packet.get()) >= 0) {
        if (packet->stream_index == streamIndex && avcodec_send_packet(decoder.get(), packet.get()) >= 0 &&
            avcodec_receive_frame(decoder.get(), frame.get()) == 0) {
            return convertToRgba(*frame);
        }
        av_packet_unref(packet.get());
    }
    avcodec_send_packet(decoder.get(), nullptr);
    if (avcodec_receive_frame(decoder.get(), frame.get()) == 0) {
        return convertToRgba(*frame);
    }
    throw ffmpeg::MediaError(name + " holds no readable picture");
}

void writePng(const RgbaImage& image, const std::filesystem::path& path) {
    writeFileAtomically(path, encodePicture(image, AV_CODEC_ID_PNG, AV_PIX_FMT_RGBA, 0));
}

void writeJpeg(const RgbaImage& image, const std::filesystem::path& path, int quality) {
    writeFileAtomically(path, encodePicture(image, AV_CODEC_ID_MJPEG, AV_PIX_FMT_YUVJ420P, quality));
}

}  // namespace zanvio
