/*
 * Wraps the FFmpeg calls that open inputs, outputs and decoders, turning failures into MediaError
 * and keeping what is allocated in owning handles. A source is opened and probed first, and its
 * streams can then be given to openDecoder. Both ways of opening a file check the path as a plain
 * file and then limit FFmpeg to its file protocol, since a container can name further files
 * itself.
 */
#include "media/ffmpeg.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "media/plain_file.h"

extern "C" {
#include <libavutil/error.h>
#include <libavutil/log.h>
}

namespace zanvio {

void quietMediaLibraryMessages() {
    // Every failure reaches us as a status and is told in our own line; the library's own lines
    // (fatal ones included, such as a picture with no data) would be a second line for it.
    av_log_set_level(AV_LOG_QUIET);
}

namespace ffmpeg {

// The result of av_strerror is ignored because it fills the buffer with a generic text even for a
// code it does not know.
std::string errorText(int code) {
    char buffer[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, buffer, sizeof buffer);
    return buffer;
}


// FFmpeg reports errors as negative numbers; zero and above pass through, so a call that returns a
// count or index can be wrapped in place.
int check(int result, std::string_view what) {
    if (result < 0) {
        throw MediaError(std::string(what) + ": " + errorText(result));
    }
    return result;
}

void OutputFormatDeleter::operator()(AVFormatContext* context) const {
    // Freeing the context does not close its file, so that comes first. Formats flagged
    // AVFMT_NOFILE do their own input and output, and their pb is not ours to close.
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
    // FFmpeg may replace the dictionary with one holding the options it did not use, so whatever
    // the pointer holds at the end is freed.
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
    // On failure FFmpeg frees the context itself, so the raw pointer needs no owner until the
    // check has passed.
    check(avformat_open_input(&raw, path.c_str(), nullptr, options.get()), "cannot open " + path);
    return InputFormat(raw);
}

InputFormat openInput(const std::string& path) {
    InputFormat input = openInputFile(path);
    // Some formats do not describe their streams fully in the header, so this reads ahead into the
    // packets. If it fails, the handle closes the input.
    check(avformat_find_stream_info(input.get(), nullptr), "cannot read streams of " + path);
    return input;
}

void openOutputFile(AVFormatContext& container, const std::filesystem::path& file, std::string_view what) {
    requirePlainFile(file, FileUse::write);
    FileProtocolOnly options;
    // The opened file belongs to the container through pb, and OutputFormatDeleter closes it when
    // the container is held in that handle.
    check(avio_open2(&container.pb, file.c_str(), AVIO_FLAG_WRITE, nullptr, options.get()),
          "cannot write " + std::string(what));
}

CodecContext openDecoder(const AVStream& stream, const std::string& file) {
    const AVCodecID id = stream.codecpar->codec_id;
    const AVCodec* codec = avcodec_find_decoder(id);
    if (!codec) {
        const std::string kind = stream.codecpar->codec_type == AVMEDIA_TYPE_AUDIO ? "sound" : "picture";
        // A format FFmpeg could not identify has no name to show, so it gets its own message; a
        // known one without a decoder is named.
        throw MediaError(id == AV_CODEC_ID_NONE ? "unknown " + kind + " format in " + file
                                                : "no decoder for the " + std::string(avcodec_get_name(id)) + " " +
                                                      kind + " in " + file);
    }
    CodecContext context(avcodec_alloc_context3(codec));
    if (!context) {
        throw MediaError("out of memory for a decoder");
    }
    check(avcodec_parameters_to_context(context.get(), stream.codecpar), "cannot configure decoder");
    // Copying the stream's parameters does not carry its time base, which the decoder needs to
    // interpret packet times.
    context->pkt_timebase = stream.time_base;
    check(avcodec_open2(context.get(), codec, nullptr), "cannot open decoder");
    return context;
}

void requireSampleRate(const AVCodec& codec, int sampleRate, const std::string& file) {
    // The list ends with a zero, and a null list means the codec states no limit.
    const int* rate = codec.supported_samplerates;
    if (!rate) {
        return;  // any rate
    }
    std::vector<int> taken;
    for (; *rate != 0; ++rate) {
        if (*rate == sampleRate) {
            return;
        }
        taken.push_back(*rate);
    }
    // Codecs may list their rates in any order, so they are sorted for the message.
    std::sort(taken.begin(), taken.end());
    std::string list;
    for (size_t i = 0; i < taken.size(); ++i) {
        // Rates 24000, 44100 and 48000 read as "24000, 44100 or 48000"; a single one stands alone.
        list += (i == 0 ? "" : i + 1 == taken.size() ? " or " : ", ") + std::to_string(taken[i]);
    }
    std::string format = avcodec_get_name(codec.id);
    // The unsigned char parameter matters: toupper is undefined for negative values other than
    // EOF.
    std::transform(format.begin(), format.end(), format.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    throw MediaError(format + " takes no sound at " + std::to_string(sampleRate) + " Hz, only at " + list +
                     " Hz: cannot write " + file);
}

}  // namespace ffmpeg
}  // namespace zanvio
