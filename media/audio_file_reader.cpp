/*
 * Decodes one sound stream to planar float and hands it out in whatever amounts the caller asks
 * for. The constructor runs one Decoder to the end just to count the samples, then opens a second
 * one at the start for the actual reading. read() calls fill(), which takes frames from that
 * Decoder, converts them with the Conversion and puts them in its queue, and read() then copies
 * from the queue. The queue is needed because the decoder sets its own frame sizes, whatever
 * amount was asked for. The position only moves forward, so hearing the sound again takes a new
 * reader.
 */
#include "media/audio_file_reader.h"

#include <algorithm>

#include "media/ffmpeg.h"

extern "C" {
#include <libavutil/audio_fifo.h>
#include <libavutil/channel_layout.h>
}

namespace zanvio {
namespace {

// Reduces FFmpeg's many codecs to the three that AudioFileSettings can name. PCM of 16 bits or
// fewer maps to pcmInt16; the wider integer and float kinds listed map to pcmFloat32, as 16 bits
// would cut their precision.
AudioCodec codecOf(AVCodecID id) {
    switch (id) {
    case AV_CODEC_ID_PCM_S16LE:
    case AV_CODEC_ID_PCM_S16BE:
    case AV_CODEC_ID_PCM_U8:
        return AudioCodec::pcmInt16;
    case AV_CODEC_ID_PCM_F32LE:
    case AV_CODEC_ID_PCM_F32BE:
    case AV_CODEC_ID_PCM_F64LE:
    case AV_CODEC_ID_PCM_S24LE:
    case AV_CODEC_ID_PCM_S32LE:
        return AudioCodec::pcmFloat32;
    default:
        // Every other codec is compressed; AAC is the compressed codec we write.
        return AudioCodec::aac;
    }
}

struct FifoDeleter {
    void operator()(AVAudioFifo* fifo) const { av_audio_fifo_free(fifo); }
};

}  // namespace

// Decodes one file's first sound stream into planar float frames.
class AudioFileReader::Decoder {
public:
    Decoder(const std::filesystem::path& path, int stream)
        : path_(path.string()), input_(ffmpeg::openInput(path_)), packet_(ffmpeg::allocatePacket()),
          frame_(ffmpeg::allocateFrame()) {
        // With -1 FFmpeg chooses the stream; with an index it accepts only that one, and the
        // result is negative if it is not a sound stream.
        streamIndex_ = av_find_best_stream(input_.get(), AVMEDIA_TYPE_AUDIO, stream, -1, nullptr, 0);
        if (streamIndex_ < 0) {
            throw ffmpeg::MediaError("no sound in " + path_);
        }
        decoder_ = ffmpeg::openDecoder(*input_->streams[streamIndex_], path_);
        if (decoder_->sample_rate <= 0 || decoder_->ch_layout.nb_channels <= 0) {
            throw ffmpeg::MediaError("no sample rate or channels in " + path_);
        }
    }

    const AVCodecContext& codec() const { return *decoder_; }
    const AVStream& stream() const { return *input_->streams[streamIndex_]; }

    // The next decoded frame, or nullptr at the end of the stream.
    const AVFrame* next() {
        for (;;) {
            // The decoder is asked for output before it is fed, since one packet can yield several
            // frames. The frame returned is reused, so its samples are valid only until the
            // following call.
            const int received = avcodec_receive_frame(decoder_.get(), frame_.get());
            if (received >= 0) {
                return frame_.get();
            }
            if (received == AVERROR_EOF) {
                return nullptr;
            }
            // EAGAIN means the decoder needs another packet; other errors throw here.
            if (received != AVERROR(EAGAIN)) {
                ffmpeg::check(received, "cannot decode " + path_);
            }
            feedPacket();
        }
    }

private:
    void feedPacket() {
        // Reads on until one packet of our stream has been sent, passing over those of other
        // streams, such as a movie's picture.
        for (;;) {
            const int status = av_read_frame(input_.get(), packet_.get());
            if (status == AVERROR_EOF) {
                // A null packet tells the decoder that no more input comes. It then gives out the
                // frames it still holds, and next() sees AVERROR_EOF after the last of them.
                ffmpeg::check(avcodec_send_packet(decoder_.get(), nullptr), "cannot finish decoding " + path_);
                return;
            }
            ffmpeg::check(status, "cannot read " + path_);
            const bool ours = packet_->stream_index == streamIndex_;
            const int sent = ours ? avcodec_send_packet(decoder_.get(), packet_.get()) : 0;
            // The packet is released before the result is checked, so that a throw does not leave
            // its data behind.
            av_packet_unref(packet_.get());
            ffmpeg::check(sent, "cannot decode " + path_);
            if (ours) {
                return;
            }
        }
    }

    // path_ must stay declared before input_: members are initialized in this order, and input_ is
    // opened with path_.
    std::string path_;
    ffmpeg::InputFormat input_;
    ffmpeg::CodecContext decoder_;
    ffmpeg::Packet packet_;
    ffmpeg::Frame frame_;
    int streamIndex_ = -1;
};

// Turns decoded frames of any sample format into planar float and queues them for read().
struct AudioFileReader::Conversion {
    ffmpeg::ResampleContext converter;
    std::unique_ptr<AVAudioFifo, FifoDeleter> queue;
    uint8_t** planes = nullptr;
    // Samples per channel that planes has room for.
    int planeCapacity = 0;

    ~Conversion() {
        if (planes) {
            // FFmpeg allocates the samples of all channels as one block, which planes[0] points
            // to, and the pointer array separately. The block goes first, while the array can
            // still be read.
            av_freep(&planes[0]);
            av_freep(&planes);
        }
    }
};

AudioFileReader::AudioFileReader(const std::filesystem::path& path, int stream) : path_(path) {
    {
        // The count comes from decoded samples and not from the length a container states, which
        // can be an estimate. The inner scope closes this decoder before the second one opens the
        // file.
        Decoder counter(path, stream);
        while (const AVFrame* frame = counter.next()) {
            length_ += frame->nb_samples;
        }
    }
    decoder_ = std::make_unique<Decoder>(path, stream);
    const AVCodecContext& codec = decoder_->codec();
    const auto channels = static_cast<uint32_t>(codec.ch_layout.nb_channels);
    format_ = AudioFormat{static_cast<double>(codec.sample_rate), channels};
    settings_ = AudioFileSettings{codecOf(codec.codec_id), codec.sample_rate, channels,
                                  decoder_->stream().codecpar->bit_rate};

    conversion_ = std::make_unique<Conversion>();
    AVChannelLayout layout{};
    // An unspecified order gives only a number of channels, so FFmpeg's default layout for that
    // number is used, such as stereo for two.
    if (codec.ch_layout.order == AV_CHANNEL_ORDER_UNSPEC) {
        av_channel_layout_default(&layout, codec.ch_layout.nb_channels);
    } else {
        ffmpeg::check(av_channel_layout_copy(&layout, &codec.ch_layout), "cannot read channels of " + path.string());
    }
    SwrContext* converter = nullptr;
    const int configured = swr_alloc_set_opts2(&converter, &layout, AV_SAMPLE_FMT_FLTP, codec.sample_rate, &layout,
                                               codec.sample_fmt, codec.sample_rate, 0, nullptr);
    // The layout is released and the converter handed to its owner before the check, so a throw
    // leaks neither.
    av_channel_layout_uninit(&layout);
    conversion_->converter.reset(converter);
    ffmpeg::check(configured, "cannot convert the sound of " + path.string());
    ffmpeg::check(swr_init(converter), "cannot convert the sound of " + path.string());
    // 4096 is only the starting size: the queue grows when more is written to it.
    conversion_->queue.reset(av_audio_fifo_alloc(AV_SAMPLE_FMT_FLTP, codec.ch_layout.nb_channels, 4096));
    if (!conversion_->queue) {
        throw ffmpeg::MediaError("out of memory for sound");
    }
}

// Defaulted here and not in the header, because unique_ptr can delete Decoder and Conversion only
// where their definitions are known.
AudioFileReader::~AudioFileReader() = default;

void AudioFileReader::fill(uint32_t frames) {
    Conversion& conversion = *conversion_;
    // Whole decoded frames are queued, so more than asked may wait here. With 1024-sample frames,
    // a request for 1500 queues 2048 and leaves 548 for the next read.
    while (av_audio_fifo_size(conversion.queue.get()) < static_cast<int>(frames)) {
        const AVFrame* frame = decoder_->next();
        if (!frame) {
            return;
        }
        // The planes grow only for a frame larger than those before it; otherwise they are reused.
        if (frame->nb_samples > conversion.planeCapacity) {
            if (conversion.planes) {
                av_freep(&conversion.planes[0]);
                av_freep(&conversion.planes);
            }
            ffmpeg::check(av_samples_alloc_array_and_samples(&conversion.planes, nullptr,
                                                             static_cast<int>(format_.channelCount), frame->nb_samples,
                                                             AV_SAMPLE_FMT_FLTP, 0),
                          "out of memory for sound");
            conversion.planeCapacity = frame->nb_samples;
        }
        // Input and output rates are the same, so only the sample format changes and room for
        // nb_samples is enough.
        const int converted = ffmpeg::check(
            swr_convert(conversion.converter.get(), conversion.planes, frame->nb_samples,
                        const_cast<const uint8_t**>(frame->extended_data), frame->nb_samples),
            "cannot convert sound");
        ffmpeg::check(av_audio_fifo_write(conversion.queue.get(), reinterpret_cast<void**>(conversion.planes),
                                          converted),
                      "out of memory for sound");
    }
}

uint32_t AudioFileReader::read(float* const* channels, uint32_t frames) {
    fill(frames);
    // After the end of the stream the queue can hold less than was asked for, which gives a short
    // read and then 0.
    const int available = std::min(av_audio_fifo_size(conversion_->queue.get()), static_cast<int>(frames));
    if (available <= 0) {
        return 0;
    }
    const int read = ffmpeg::check(
        av_audio_fifo_read(conversion_->queue.get(), reinterpret_cast<void**>(const_cast<float**>(channels)), available),
        "cannot read sound");
    position_ += read;
    return static_cast<uint32_t>(read);
}

}  // namespace zanvio
