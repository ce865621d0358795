#include "media/ffmpeg.h"

#include "media/plain_file.h"

extern "C" {
#include <libavutil/error.h>
#include <libavutil/log.h>
}

namespace zanvio {

void quietMediaLibraryMessages() {
    av_log_set_level(AV_LOG_FATAL);
}

namespace ffmpeg {

std::string errorText(int code) {
    char buffer[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, buffer, sizeof buffer);
    return buffer;
}


int check(int result, std::string_view what) {
    if (result < 0) {
        throw MediaError(std::string(what) + ": " + errorText(result));
    }
    return result;
}

void OutputFormatDeleter::operator()(AVFormatContext* context) const {
    if (context->pb && !(context->oformat->flags & AVFMT_NOFILE)) {
        avio_closep(&context->pb);
    }
    avformat_free_context(context);
}

Frame allocateFrame() {
    Frame frame(av_frame_alloc());
    if (!frame) {
        throw MediaError("out of memory for a frame");
    }
    return frame;
}

Packet allocatePacket() {
    Packet packet(av_packet_alloc());
    if (!packet) {
        throw MediaError("out of memory for a packet");
    }
    return packet;
}

namespace {

// Options that keep FFmpeg, and every file a container names inside it, to plain files.
class FileProtocolOnly {
public:
    FileProtocolOnly() { av_dict_set(&options_, "protocol_whitelist", "file", 0); }
    ~FileProtocolOnly() { av_dict_free(&options_); }
    FileProtocolOnly(const FileProtocolOnly&) = delete;
    FileProtocolOnly& operator=(const FileProtocolOnly&) = delete;

    AVDictionary** get() { return &options_; }

private:
    AVDictionary* options_ = nullptr;
};

}  // namespace

InputFormat openInputFile(const std::string& path) {
    requirePlainFile(path, FileUse::read);
    FileProtocolOnly options;
    AVFormatContext* raw = nullptr;
    check(avformat_open_input(&raw, path.c_str(), nullptr, options.get()), "cannot open " + path);
    return InputFormat(raw);
}

InputFormat openInput(const std::string& path) {
    InputFormat input = openInputFile(path);
    check(avformat_find_stream_info(input.get(), nullptr), "cannot read streams of " + path);
    return input;
}

void openOutputFile(AVFormatContext& container, const std::filesystem::path& file, std::string_view what) {
    requirePlainFile(file, FileUse::write);
    FileProtocolOnly options;
    check(avio_open2(&container.pb, file.c_str(), AVIO_FLAG_WRITE, nullptr, options.get()),
          "cannot write " + std::string(what));
}

CodecContext openDecoder(const AVStream& stream) {
    const AVCodec* codec = avcodec_find_decoder(stream.codecpar->codec_id);
    if (!codec) {
        throw MediaError("no decoder for " + std::string(avcodec_get_name(stream.codecpar->codec_id)));
    }
    CodecContext context(avcodec_alloc_context3(codec));
    if (!context) {
        throw MediaError("out of memory for a decoder");
    }
    check(avcodec_parameters_to_context(context.get(), stream.codecpar), "cannot configure decoder");
    context->pkt_timebase = stream.time_base;
    check(avcodec_open2(context.get(), codec, nullptr), "cannot open decoder");
    return context;
}

}  // namespace ffmpeg
}  // namespace zanvio
