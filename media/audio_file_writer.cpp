/*
 * Encodes planar float sound into an .m4a or .wav file, written under a temporary name and moved
 * to its own name at the end. AudioFileWriter settles the container, codec and bit rate from the
 * path and the settings, and its Encoder does the FFmpeg work: samples are queued, cut into
 * frames, converted to the encoder's sample format, encoded and muxed. finish() has to follow the
 * last write(), because it encodes the samples still queued, completes the file and moves it into
 * place.
 */
#include "media/audio_file_writer.h"

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "base/hidden_temporary.h"
#include "media/ffmpeg.h"
#include "media/plain_file.h"

extern "C" {
#include <libavutil/audio_fifo.h>
#include <libavutil/channel_layout.h>
}

namespace zanvio {
namespace {

enum class Container { m4a, wav, unknown };

// Goes by the extension alone, in any letter case: "voice.M4A" is m4a, and a name without an
// extension is unknown.
Container containerOf(const std::filesystem::path& path) {
    std::string extension = path.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (extension == ".m4a") {
        return Container::m4a;
    }
    if (extension == ".wav") {
        return Container::wav;
    }
    return Container::unknown;
}

// The container has the last word: .m4a holds AAC whatever was asked, and .wav holds PCM, so a
// request for AAC in a .wav gives pcmFloat32.
AudioCodec codecFor(Container container, AudioCodec asked) {
    if (container == Container::m4a) {
        return AudioCodec::aac;
    }
    return asked == AudioCodec::pcmInt16 ? AudioCodec::pcmInt16 : AudioCodec::pcmFloat32;
}

AVCodecID codecId(AudioCodec codec) {
    switch (codec) {
    case AudioCodec::aac:
        return AV_CODEC_ID_AAC;
    case AudioCodec::pcmInt16:
        return AV_CODEC_ID_PCM_S16LE;
    case AudioCodec::pcmFloat32:
        break;
    }
    return AV_CODEC_ID_PCM_F32LE;
}

// A speech-friendly AAC rate when the source named none.
constexpr int64_t kDefaultAacBitRatePerChannel = 64000;
// What AAC can carry per channel at 48 kHz.
constexpr int64_t kMaximumAacBitRatePerChannel = 256000;
// PCM has no natural frame size; this keeps packets a sensible size.
constexpr int kPcmFrameSize = 4096;

struct FifoDeleter {
    void operator()(AVAudioFifo* fifo) const { av_audio_fifo_free(fifo); }
};

}  // namespace

// FFmpeg's muxer and encoder for one sound stream, fed planar float in any amounts.
class AudioFileWriter::Encoder {
public:
    // Prepares everything up to the written header, in an order FFmpeg requires: the encoder is
    // opened before the stream copies its parameters, and the stream is described before the
    // header is written. Sound goes to the temporary path, while messages name the final one.
    Encoder(const std::filesystem::path& path, const std::filesystem::path& temporary, Container container,
            const AudioFileSettings& settings)
        : name_(path.string()), packet_(ffmpeg::allocatePacket()) {
        AVFormatContext* raw = nullptr;
        // The muxer is named outright, so FFmpeg does not have to guess it from the temporary
        // file's name.
        ffmpeg::check(avformat_alloc_output_context2(&raw, nullptr, container == Container::m4a ? "ipod" : "wav",
                                                     temporary.c_str()),
                      "cannot write " + name_);
        output_.reset(raw);

        const AVCodec* codec = avcodec_find_encoder(codecId(settings.codec));
        if (!codec) {
            throw ffmpeg::MediaError("no encoder for " + name_);
        }
        ffmpeg::requireSampleRate(*codec, settings.sampleRate, name_);
        encoder_.reset(avcodec_alloc_context3(codec));
        if (!encoder_) {
            throw ffmpeg::MediaError("out of memory for an encoder");
        }
        AVCodecContext& context = *encoder_;
        // Takes the first sample format the encoder lists; the converter set up below turns the
        // queued planar float into it.
        context.sample_fmt = codec->sample_fmts ? codec->sample_fmts[0] : AV_SAMPLE_FMT_FLT;
        context.sample_rate = settings.sampleRate;
        av_channel_layout_default(&context.ch_layout, static_cast<int>(settings.channelCount));
        // One tick is one sample, so a timestamp is simply a count of samples.
        context.time_base = AVRational{1, settings.sampleRate};
        context.thread_count = 1;
        if (settings.codec == AudioCodec::aac) {
            // For stereo the ceiling is 512000: a request for 600000 is lowered to that, and a
            // rate of 0 or less gives 2 * 64000 = 128000.
            const int64_t ceiling = kMaximumAacBitRatePerChannel * settings.channelCount;
            context.bit_rate = settings.bitRate > 0 ? std::min(settings.bitRate, ceiling)
                                                    : kDefaultAacBitRatePerChannel * settings.channelCount;
        }
        AVDictionary* options = nullptr;
        if (settings.codec == AudioCodec::aac) {
            // The default two-loop search costs several times the whole voice render; the fast
            // coder sounds the same on speech at these rates.
            av_dict_set(&options, "aac_coder", "fast", 0);
        }
        // Such containers keep the codec's setup data in the file header and not in the packets.
        // The flag has to be set before the encoder is opened, which is when that data is made.
        if (output_->oformat->flags & AVFMT_GLOBALHEADER) {
            context.flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        }
        const int opened = avcodec_open2(&context, codec, &options);
        // Freed before the check, so that a failed opening does not leak the options.
        av_dict_free(&options);
        ffmpeg::check(opened, "cannot open the encoder for " + name_);
        // Known only once the encoder is open: AAC sets a fixed size, while PCM reports 0 and
        // takes kPcmFrameSize.
        frameSize_ = context.frame_size > 0 ? context.frame_size : kPcmFrameSize;
        // The last frame may be short if the encoder has no fixed frame size or declares that it
        // takes a smaller last one.
        shortLastFrame_ = context.frame_size <= 0 || (codec->capabilities & AV_CODEC_CAP_SMALL_LAST_FRAME);

        stream_ = avformat_new_stream(output_.get(), nullptr);
        if (!stream_) {
            throw ffmpeg::MediaError("cannot add sound to " + name_);
        }
        stream_->time_base = context.time_base;
        // Has to come after avcodec_open2, as the setup data copied here does not exist before.
        ffmpeg::check(avcodec_parameters_from_context(stream_->codecpar, &context), "cannot describe " + name_);

        SwrContext* converter = nullptr;
        ffmpeg::check(swr_alloc_set_opts2(&converter, &context.ch_layout, context.sample_fmt, settings.sampleRate,
                                          &context.ch_layout, AV_SAMPLE_FMT_FLTP, settings.sampleRate, 0, nullptr),
                      "cannot convert sound for " + name_);
        // Ownership passes to converter_ before swr_init, so a failure there still frees the
        // converter.
        converter_.reset(converter);
        ffmpeg::check(swr_init(converter), "cannot convert sound for " + name_);

        pending_.reset(av_audio_fifo_alloc(AV_SAMPLE_FMT_FLTP, context.ch_layout.nb_channels, frameSize_));
        // Two frames of the same length are kept for reuse: staging_ receives planar float from
        // the queue, and frame_ holds the same samples in the encoder's format.
        staging_ = ffmpeg::allocateFrame();
        staging_->format = AV_SAMPLE_FMT_FLTP;
        staging_->nb_samples = frameSize_;
        ffmpeg::check(av_channel_layout_copy(&staging_->ch_layout, &context.ch_layout), "cannot set channels");
        ffmpeg::check(av_frame_get_buffer(staging_.get(), 0), "out of memory for sound");
        frame_ = ffmpeg::allocateFrame();
        frame_->format = context.sample_fmt;
        frame_->nb_samples = frameSize_;
        frame_->sample_rate = settings.sampleRate;
        ffmpeg::check(av_channel_layout_copy(&frame_->ch_layout, &context.ch_layout), "cannot set channels");
        ffmpeg::check(av_frame_get_buffer(frame_.get(), 0), "out of memory for sound");
        if (!pending_) {
            throw ffmpeg::MediaError("out of memory for sound");
        }

        ffmpeg::openOutputFile(*output_, temporary, name_);
        ffmpeg::check(avformat_write_header(output_.get(), nullptr), "cannot write " + name_);
    }

    // Accepts any amount and encodes only full frames. With a frame size of 1024, a write of 2500
    // encodes two frames and leaves 452 samples for the next write or for finish().
    void write(const float* const* channels, uint32_t frames) {
        ffmpeg::check(av_audio_fifo_write(pending_.get(), reinterpret_cast<void**>(const_cast<float**>(channels)),
                                          static_cast<int>(frames)),
                      "out of memory for sound");
        while (av_audio_fifo_size(pending_.get()) >= frameSize_) {
            encodeFrame(frameSize_);
        }
    }

    // The order is fixed: the queued rest is encoded first, then the encoder is emptied, and the
    // trailer follows once the last packet is in. Closing is checked too, because buffered data
    // may reach the disk only then and a full disk would show up here.
    void finish() {
        if (const int rest = av_audio_fifo_size(pending_.get()); rest > 0) {
            encodeFrame(rest);
        }
        drain(nullptr);
        ffmpeg::check(av_write_trailer(output_.get()), "cannot complete " + name_);
        ffmpeg::check(avio_closep(&output_->pb), "cannot complete " + name_);
    }

private:
    void encodeFrame(int frames) {
        // The encoder may still hold a reference to the samples of the previous frame. This gives
        // frame_ a buffer of its own in that case, so that refilling it does not change sound
        // waiting to be encoded.
        ffmpeg::check(av_frame_make_writable(frame_.get()), "cannot reuse a sound frame");
        // The plane arrays beyond the first eight channels live in extended_data only.
        const int read = av_audio_fifo_read(pending_.get(), reinterpret_cast<void**>(staging_->extended_data), frames);
        // Encoders without short last frames get the rest padded with silence.
        const int encoded = shortLastFrame_ ? read : frameSize_;
        ffmpeg::check(swr_convert(converter_.get(), frame_->extended_data, encoded,
                                  const_cast<const uint8_t**>(staging_->extended_data), read),
                      "cannot convert sound");
        frame_->nb_samples = encoded;
        // The timestamp is the number of samples encoded before this frame: 0, 1024, 2048 and so
        // on for frames of 1024.
        frame_->pts = samplesEncoded_;
        samplesEncoded_ += encoded;
        drain(frame_.get());
    }

    // Sends one frame and writes out whatever packets are ready, which may be none, since an
    // encoder can hold sound back. A null frame marks the end and makes it give up all it still
    // holds.
    void drain(const AVFrame* frame) {
        ffmpeg::check(avcodec_send_frame(encoder_.get(), frame), "cannot encode sound");
        for (;;) {
            const int status = avcodec_receive_packet(encoder_.get(), packet_.get());
            // EAGAIN means the encoder wants more input, and AVERROR_EOF that it has been emptied;
            // neither is a failure.
            if (status == AVERROR(EAGAIN) || status == AVERROR_EOF) {
                return;
            }
            ffmpeg::check(status, "cannot encode sound");
            // avformat_write_header may replace the time base proposed for the stream, so
            // timestamps are converted from the encoder's base to the one the muxer settled on.
            av_packet_rescale_ts(packet_.get(), encoder_->time_base, stream_->time_base);
            packet_->stream_index = stream_->index;
            // The muxer takes over the packet's data and leaves the packet blank, so it can be
            // used again without an unref.
            ffmpeg::check(av_interleaved_write_frame(output_.get(), packet_.get()), "cannot write sound to " + name_);
        }
    }

    std::string name_;
    ffmpeg::OutputFormat output_;
    ffmpeg::CodecContext encoder_;
    ffmpeg::ResampleContext converter_;
    std::unique_ptr<AVAudioFifo, FifoDeleter> pending_;
    ffmpeg::Frame staging_;
    ffmpeg::Frame frame_;
    ffmpeg::Packet packet_;
    // Owned by output_, which frees it along with the format context.
    AVStream* stream_ = nullptr;
    // Samples per channel in a full frame.
    int frameSize_ = 0;
    bool shortLastFrame_ = true;
    int64_t samplesEncoded_ = 0;
};

AudioFileWriter::AudioFileWriter(std::filesystem::path path, const AudioFileSettings& settings)
    : path_(std::move(path)), settings_(settings) {
    requirePlainFile(path_, FileUse::write);
    const Container container = containerOf(path_);
    if (container == Container::unknown) {
        throw ffmpeg::MediaError("cannot write sound as " + path_.filename().string() + ": use .m4a or .wav");
    }
    // Checked before a temporary is reserved; the encoder's time base divides by this rate.
    if (settings.sampleRate <= 0 || settings.channelCount == 0) {
        throw ffmpeg::MediaError("no sample rate or channels for " + path_.string());
    }
    // A change of codec also drops the bit rate. 16-bit stereo PCM at 44100 Hz runs at 1411200
    // bits per second; carried over to AAC it would be cut to the ceiling of 512000, while 0
    // selects the default of 128000.
    settings_.codec = codecFor(container, settings.codec);
    if (settings.codec != settings_.codec) {
        settings_.bitRate = 0;  // a rate meant for another codec
    }
    std::error_code reserveError;
    temporary_ = HiddenTemporary::reserve(path_, reserveError);
    if (reserveError) {
        throw ffmpeg::MediaError("cannot write " + path_.string() + ": " + reserveError.message());
    }
    // Takes settings_ and not settings, because only the member holds the codec that fits the
    // container.
    encoder_ = std::make_unique<Encoder>(path_, temporary_.path(), container, settings_);
}

// Defaulted here, where Encoder is fully defined and can be deleted.
AudioFileWriter::~AudioFileWriter() = default;

// Looks at the name only and does not touch the disk, so the constructor can still throw for a
// path accepted here.
bool AudioFileWriter::canWrite(const std::filesystem::path& path) {
    return containerOf(path) != Container::unknown;
}

void AudioFileWriter::write(const float* const* channels, uint32_t frames) {
    if (finished_) {
        throw ffmpeg::MediaError("cannot write to the finished file " + path_.string());
    }
    encoder_->write(channels, frames);
    // Counts samples per channel, and only once the encoder has accepted them.
    length_ += frames;
}

// Calling it again after a successful finish does nothing. The temporary takes the target's name
// only after the trailer is written and the output closed.
void AudioFileWriter::finish() {
    if (finished_) {
        return;
    }
    encoder_->finish();
    encoder_.reset();
    std::error_code error;
    if (!temporary_.moveOntoTarget(error)) {
        throw ffmpeg::MediaError("cannot write " + path_.string() + ": " + error.message());
    }
    finished_ = true;
}

}  // namespace zanvio
