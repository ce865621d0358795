/*
 * Decodes picture files into RGBA and encodes RGBA into PNG or JPEG, both through FFmpeg. Loading
 * goes from cheap checks to costly ones: the path must be a plain file, a PNG or JPEG header must
 * declare an acceptable size, and then the decoder runs until it gives a frame, which is converted
 * to RGBA. Both output formats share one encoding routine that returns the whole file in memory,
 * and the writers hand those bytes to the atomic file write. Each call makes its own FFmpeg
 * contexts, so no state is kept from one call to the next.
 */
#include "media/picture_file.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <optional>
#include <utility>

extern "C" {
#include <libavutil/opt.h>
}

#include "base/atomic_file.h"
#include "media/ffmpeg.h"
#include "media/plain_file.h"

namespace zanvio {
namespace {

// Width and height stay the same and just the pixel format changes, so the frame may come in
// whatever layout the decoder chose.
RgbaImage convertToRgba(const AVFrame& frame) {
    RgbaImage image(frame.width, frame.height);
    ffmpeg::ScaleContext scaler(sws_getContext(frame.width, frame.height, static_cast<AVPixelFormat>(frame.format),
                                               frame.width, frame.height, AV_PIX_FMT_RGBA, SWS_POINT | SWS_ACCURATE_RND,
                                               nullptr, nullptr, nullptr));
    if (!scaler) {
        throw ffmpeg::MediaError("cannot convert picture format");
    }
    uint8_t* destination[1] = {image.pixels.data()};
    // Rows are packed with no padding, four bytes a pixel: a picture 640 wide has a stride of
    // 2560.
    const int strides[1] = {image.width * 4};
    sws_scale(scaler.get(), frame.data, frame.linesize, 0, frame.height, destination, strides);
    return image;
}

// Encodes a single picture and returns its bytes. A quality above zero asks for a fixed quantiser;
// zero leaves the encoder's own setting, which is how PNG is called.
std::vector<uint8_t> encodePicture(const RgbaImage& image, AVCodecID codecId, AVPixelFormat format, int quality) {
    const AVCodec* codec = avcodec_find_encoder(codecId);
    if (!codec) {
        throw ffmpeg::MediaError("no picture encoder");
    }
    ffmpeg::CodecContext context(avcodec_alloc_context3(codec));
    context->width = image.width;
    context->height = image.height;
    context->pix_fmt = format;
    // A video encoder needs a time base even for a single picture, which has no timing of its own.
    context->time_base = AVRational{1, 25};
    if (codecId == AV_CODEC_ID_PNG) {
        // Row prediction and the strongest deflate: colour cubes and gradients shrink several times.
        av_opt_set(context->priv_data, "pred", "mixed", 0);
        context->compression_level = 9;
    }
    if (quality > 0) {
        context->flags |= AV_CODEC_FLAG_QSCALE;
        // FFmpeg takes fixed quality in lambda units, 118 to a quantiser step, so quality 3
        // becomes 354.
        context->global_quality = FF_QP2LAMBDA * quality;
        context->color_range = AVCOL_RANGE_JPEG;
    }
    ffmpeg::check(avcodec_open2(context.get(), codec, nullptr), "cannot open picture encoder");

    ffmpeg::Frame frame = ffmpeg::allocateFrame();
    frame->width = image.width;
    frame->height = image.height;
    frame->format = format;
    // In fixed-quality mode the encoder reads the quantiser from the frame, so setting it on the
    // context is not enough.
    frame->quality = context->global_quality;
    // Size and format must be set before this call, which works out the planes from them. It may
    // pad the rows for alignment, so the conversion below writes with the frame's own line sizes.
    ffmpeg::check(av_frame_get_buffer(frame.get(), 0), "cannot allocate picture");
    ffmpeg::ScaleContext scaler(sws_getContext(image.width, image.height, AV_PIX_FMT_RGBA, image.width, image.height,
                                               format, SWS_BICUBIC | SWS_ACCURATE_RND, nullptr, nullptr, nullptr));
    const uint8_t* source[1] = {image.pixels.data()};
    const int strides[1] = {image.width * 4};
    sws_scale(scaler.get(), source, strides, 0, image.height, frame->data, frame->linesize);

    ffmpeg::check(avcodec_send_frame(context.get(), frame.get()), "cannot encode picture");
    // A null frame marks the end of input: the encoder gives out whatever it still holds, then
    // reports the end, which stops the loop below.
    ffmpeg::check(avcodec_send_frame(context.get(), nullptr), "cannot encode picture");
    ffmpeg::Packet packet = ffmpeg::allocatePacket();
    std::vector<uint8_t> bytes;
    while (avcodec_receive_packet(context.get(), packet.get()) == 0) {
        bytes.insert(bytes.end(), packet->data, packet->data + packet->size);
        av_packet_unref(packet.get());
    }
    return bytes;
}

// Reads size bytes, at most four, with the highest first: 01 02 gives 258. The caller checks that
// they lie inside the string. The cast to unsigned keeps a byte of 0x80 or more from being
// sign-extended over the higher bits.
uint32_t bigEndian(const std::string& bytes, size_t at, size_t size) {
    uint32_t value = 0;
    for (size_t i = 0; i < size; ++i) {
        value = (value << 8) | static_cast<uint8_t>(bytes[at + i]);
    }
    return value;
}

// The size a PNG or JPEG header declares, read before any decoder is trusted with it; nothing for
// other files or a header not found in the first bytes.
std::optional<std::pair<uint32_t, uint32_t>> declaredSize(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::string bytes(64 * 1024, '\0');
    file.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A file shorter than the buffer is cut to what was read, so the length checks below don't
    // count the zero padding as content.
    bytes.resize(static_cast<size_t>(file.gcount()));
    // The 8-byte signature is followed by the chunk's length and its type at 12, then the width at
    // 16 and the height at 20, so 24 bytes are enough.
    if (bytes.size() >= 24 && bytes.starts_with("\x89PNG\r\n\x1a\n") && bytes.compare(12, 4, "IHDR") == 0) {
        return std::pair{bigEndian(bytes, 16, 4), bigEndian(bytes, 20, 4)};
    }
    if (!bytes.starts_with("\xFF\xD8")) {
        return std::nullopt;
    }
    // JPEG segments up to the first start of frame (any SOF but the DHT, JPG and DAC markers).
    for (size_t at = 2; at + 9 <= bytes.size() && static_cast<uint8_t>(bytes[at]) == 0xFF;) {
        const auto marker = static_cast<uint8_t>(bytes[at + 1]);
        if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) {
            // The frame header stores the height before the width, at offsets 5 and 7 from the
            // marker, so they are swapped here to return the width first. The loop's nine-byte
            // check covers both.
            return std::pair{bigEndian(bytes, at + 7, 2), bigEndian(bytes, at + 5, 2)};
        }
        // A segment's length counts its own two bytes but not the two of the marker: a length of
        // 16 moves on by 18. Even a length of zero moves on by two, so the loop ends.
        at += 2 + bigEndian(bytes, at + 2, 2);
    }
    return std::nullopt;
}

// The sides arrive as 64-bit values so that the product of two 32-bit sides cannot overflow. Both
// limits matter: 16384x16384 passes on its sides but has over 268 million pixels and is refused,
// while 10000x10000 is exactly at the limit and passes.
void requireWithinPictureLimits(const std::string& name, uint64_t width, uint64_t height) {
    if (width > kMaximumPictureSide || height > kMaximumPictureSide || width * height > kMaximumPicturePixels) {
        throw ffmpeg::MediaError(name + " is " + std::to_string(width) + "x" + std::to_string(height) +
                                 ", larger than the pictures read here (" + std::to_string(kMaximumPictureSide) +
                                 " on a side, " + std::to_string(kMaximumPicturePixels / 1000000) + " megapixels)");
    }
}

}  // namespace

RgbaImage loadPicture(const std::filesystem::path& path) {
    const std::string name = path.string();
    // Must come before the header is read, since merely opening a named pipe could wait for a
    // writer.
    requirePlainFile(path, FileUse::read);
    if (const auto size = declaredSize(path)) {
        requireWithinPictureLimits(name, size->first, size->second);
    }
    // The stream is not analysed ahead (that decodes the whole picture once more); the decoder's
    // own pixel limit stops any other format that declares too large a picture.
    const ffmpeg::InputFormat input = ffmpeg::openInputFile(name);
    const int streamIndex = av_find_best_stream(input.get(), AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (streamIndex < 0) {
        throw ffmpeg::MediaError(name + " is not a picture");
    }
    ffmpeg::CodecContext decoder = ffmpeg::openDecoder(*input->streams[streamIndex], name);
    decoder->max_pixels = kMaximumPicturePixels;
    ffmpeg::Packet packet = ffmpeg::allocatePacket();
    ffmpeg::Frame frame = ffmpeg::allocateFrame();
    while (av_read_frame(input.get(), packet.get()) >= 0) {
        // Packets of other streams, and those that give no frame yet, are passed over. The first
        // decoded frame is the result, so later pictures in the file are not looked at.
        if (packet->stream_index == streamIndex && avcodec_send_packet(decoder.get(), packet.get()) >= 0 &&
            avcodec_receive_frame(decoder.get(), frame.get()) == 0) {
            return convertToRgba(*frame);
        }
        av_packet_unref(packet.get());
    }
    // The null packet tells the decoder that the input is over, so a frame it was holding back
    // comes out now.
    avcodec_send_packet(decoder.get(), nullptr);
    if (avcodec_receive_frame(decoder.get(), frame.get()) == 0) {
        return convertToRgba(*frame);
    }
    throw ffmpeg::MediaError(name + " holds no readable picture");
}

void writePng(const RgbaImage& image, const std::filesystem::path& path) {
    // Encoding finishes in memory before the file is touched, so an encoder error leaves an
    // existing file at path as it was.
    writeFileAtomically(path, encodePicture(image, AV_CODEC_ID_PNG, AV_PIX_FMT_RGBA, 0));
}

std::vector<uint8_t> encodeJpeg(const RgbaImage& image, int quality) {
    return encodePicture(image, AV_CODEC_ID_MJPEG, AV_PIX_FMT_YUVJ420P, quality);
}

void writeJpeg(const RgbaImage& image, const std::filesystem::path& path, int quality) {
    writeFileAtomically(path, encodeJpeg(image, quality));
}

}  // namespace zanvio
