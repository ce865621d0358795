#pragma once

// Thin RAII layer over the FFmpeg libraries: owned handles and readable error texts.

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/frame.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "media/media_error.h"

namespace zanvio::ffmpeg {

using zanvio::MediaError;

std::string errorText(int code);

// Throws MediaError "<what>: <reason>" when result is negative; returns result otherwise.
int check(int result, std::string_view what);

struct InputFormatDeleter {
    void operator()(AVFormatContext* context) const { avformat_close_input(&context); }
};
struct OutputFormatDeleter {
    void operator()(AVFormatContext* context) const;
};
struct CodecContextDeleter {
    void operator()(AVCodecContext* context) const { avcodec_free_context(&context); }
};
struct FrameDeleter {
    void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};
struct PacketDeleter {
    void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};
struct ScaleDeleter {
    void operator()(SwsContext* context) const { sws_freeContext(context); }
};
struct ResampleDeleter {
    void operator()(SwrContext* context) const { swr_free(&context); }
};

using InputFormat = std::unique_ptr<AVFormatContext, InputFormatDeleter>;
using OutputFormat = std::unique_ptr<AVFormatContext, OutputFormatDeleter>;
using CodecContext = std::unique_ptr<AVCodecContext, CodecContextDeleter>;
using Frame = std::unique_ptr<AVFrame, FrameDeleter>;
using Packet = std::unique_ptr<AVPacket, PacketDeleter>;
using ScaleContext = std::unique_ptr<SwsContext, ScaleDeleter>;
using ResampleContext = std::unique_ptr<SwrContext, ResampleDeleter>;

Frame allocateFrame();
Packet allocatePacket();

// Opens a plain file for reading, through the file protocol only.
InputFormat openInputFile(const std::string& path);
// The same, and reads its stream information.
InputFormat openInput(const std::string& path);
// Opens a container's file for writing, through the file protocol only; what names the file in errors.
void openOutputFile(AVFormatContext& container, const std::filesystem::path& file, std::string_view what);

// A decoder for one stream of an open input; file names the input in errors.
CodecContext openDecoder(const AVStream& stream, const std::string& file);

// Refuses (MediaError) a sample rate the encoder cannot take, naming the rates it takes and the
// file that would have held the sound.
void requireSampleRate(const AVCodec& codec, int sampleRate, const std::string& file);

}  // namespace zanvio::ffmpeg
