/*
 * Encodes pictures as H.264 and sound as AAC into a container chosen by the target's file name,
 * writing to a hidden temporary that takes the target's place only in finish. The constructor sets
 * up each track's encoder and stream before it writes the header, which describes them. Pictures
 * and samples are put into reused frames, and drain takes these through the encoder and on to the
 * muxer, which interleaves the tracks. finish flushes what the encoders and sample buffers still
 * hold; an encoder destroyed without it discards the temporary.
 */
#include "media/media_encoder.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "base/hidden_temporary.h"
#include "media/ffmpeg.h"
#include "media/plain_file.h"
#include "media/rgba_to_yuv.h"

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
}

namespace zanvio {
namespace {

// Video timestamps count in 1/90000 s, fine enough for any camera clock and every common rate.
constexpr AVRational kVideoTimeBase{1, 90000};

ffmpeg::OutputFormat createContainer(const std::filesystem::path& path, const std::filesystem::path& temporary) {
    // The format is guessed from the target's name, so the temporary's name has no say in it.
    const AVOutputFormat* format = av_guess_format(nullptr, path.filename().c_str(), nullptr);
    if (!format) {
        throw MediaError("no container for " + path.string());
    }
    AVFormatContext* raw = nullptr;
    // On failure FFmpeg leaves raw null, so there is nothing to free when check throws.
    ffmpeg::check(avformat_alloc_output_context2(&raw, format, nullptr, temporary.c_str()),
                  "cannot create " + path.string());
    return ffmpeg::OutputFormat(raw);
}

ffmpeg::CodecContext createEncoder(const AVCodec* codec, const AVFormatContext& container) {
    ffmpeg::CodecContext context(avcodec_alloc_context3(codec));
    if (!context) {
        throw MediaError("out of memory for an encoder");
    }
    // Containers with this flag keep codec parameters, such as H.264 parameter sets, in their
    // header instead of in the packets. The encoder has to be told before it is opened.
    if (container.oformat->flags & AVFMT_GLOBALHEADER) {
        context->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    }
    return context;
}

// The overloads of sizeOf and fill let the encodeVideo template take either picture type; a
// further type needs one of each.
ImageSize sizeOf(const RgbaImage& picture) {
    return {picture.width, picture.height};
}
ImageSize sizeOf(const Yuv420View& picture) {
    return picture.size;
}

void fill(const Yuv420Planes& planes, const RgbaImage& picture) {
    convertRgbaToYuv420(picture, planes);
}

// Goes row by row because either stride may be larger than the width, as FFmpeg pads rows for
// alignment.
void copyPlane(uint8_t* into, int intoStride, const uint8_t* from, int fromStride, int width, int height) {
    for (int y = 0; y < height; ++y) {
        std::memcpy(into + static_cast<ptrdiff_t>(y) * intoStride, from + static_cast<ptrdiff_t>(y) * fromStride,
                    static_cast<size_t>(width));
    }
}

void fill(const Yuv420Planes& planes, const Yuv420View& picture) {
    const auto [width, height] = picture.size;
    copyPlane(planes.luma, planes.lumaStride, picture.luma, picture.lumaStride, width, height);
    // The halves are exact, since openVideo refuses odd sizes and encodeVideo refuses any size but
    // the track's: 640x480 gives chroma planes of 320x240.
    copyPlane(planes.blue, planes.blueStride, picture.blue, picture.blueStride, width / 2, height / 2);
    copyPlane(planes.red, planes.redStride, picture.red, picture.redStride, width / 2, height / 2);
}

}  // namespace

class MediaEncoder::Impl {
public:
    Impl(std::filesystem::path path, std::optional<VideoTrackSettings> video,
         std::vector<AudioTrackSettings> audioTracks);
    ~Impl();

    void writeVideoFrame(const RgbaImage& frame);
    template <typename Picture>
    bool writeVideoFrame(const Picture& frame, MediaTime time);

    void writeAudio(size_t track, std::span<const float> interleaved);

    void finish();

    const std::filesystem::path& path() const { return path_; }

private:
    // codec stays null for a track that was never opened, which requireOpen tests. stream belongs
    // to container_ and goes with it.
    struct Track {
        ffmpeg::CodecContext codec;
        AVStream* stream = nullptr;
    };
    struct AudioTrack {
        Track track;
        ffmpeg::Frame frame;
        // Samples per channel sent so far, padding included; the next frame takes it as its pts.
        int64_t samplesEncoded = 0;
        std::vector<float> pendingSamples;  // interleaved, less than one encoder frame
    };

    void openVideo(const VideoTrackSettings& settings);
    void openAudio(const AudioTrackSettings& settings);
    AudioTrack& audioTrack(size_t track);
    void requireOpen(const Track& track, const char* what) const;
    template <typename Picture>
    void encodeVideo(const Picture& frame, int64_t pts);
    void encodeAudioFrame(AudioTrack& audio, const float* interleaved, int sampleCount);
    void drain(Track& track, const AVFrame* frame);
    void discardTemporary();

    std::filesystem::path path_;
    HiddenTemporary temporary_;
    ffmpeg::OutputFormat container_;
    Track video_;
    std::vector<AudioTrack> audio_;
    ffmpeg::Frame videoFrame_;
    ffmpeg::Packet packet_;
    // Counts pictures from both write paths; the one without a time derives its timestamp from it.
    int64_t framesWritten_ = 0;
    // Starts below every usable pts, so the first timed picture passes, and adding 1 to it cannot
    // overflow.
    int64_t lastVideoPts_ = INT64_MIN;
    bool finished_ = false;
};

MediaEncoder::Impl::Impl(std::filesystem::path path, std::optional<VideoTrackSettings> video,
                         std::vector<AudioTrackSettings> audioTracks)
    : path_(std::move(path)) {
    if (!video && audioTracks.empty()) {
        throw MediaError("nothing to encode into " + path_.string());
    }
    requirePlainFile(path_, FileUse::write);
    std::error_code reserveError;
    temporary_ = HiddenTemporary::reserve(path_, reserveError);
    if (reserveError) {
        throw MediaError("cannot write " + path_.string() + ": " + reserveError.message());
    }
    // The destructor does not run for an object whose constructor throws, so the catch block has
    // to discard the temporary itself.
    try {
        container_ = createContainer(path_, temporary_.path());
        packet_ = ffmpeg::allocatePacket();
        if (video) {
            openVideo(*video);
        }
        for (const AudioTrackSettings& audio : audioTracks) {
            openAudio(audio);
        }
        // Opened once every track is set up, so refused settings fail before any output is
        // written. Errors name the target, the path the caller knows.
        ffmpeg::openOutputFile(*container_, temporary_.path(), path_.string());
        AVDictionary* options = nullptr;
        av_dict_set(&options, "movflags", "+faststart", 0);  // players start without reading the tail
        const int result = avformat_write_header(container_.get(), &options);
        // Freed ahead of the check, which may throw and would leak the dictionary.
        av_dict_free(&options);
        ffmpeg::check(result, "cannot start " + path_.string());
    } catch (...) {
        discardTemporary();
        throw;
    }
}

// finished_ is still false when finish has thrown, so the clean-up covers a failed finish as well
// as a missing one.
MediaEncoder::Impl::~Impl() {
    if (!finished_) {
        discardTemporary();
    }
}

void MediaEncoder::Impl::discardTemporary() {
    container_.reset();  // closes the file before it goes
    temporary_.discard();
}

void MediaEncoder::Impl::openVideo(const VideoTrackSettings& settings) {
    // 4:2:0 chroma has half the width and height, so a size such as 641x480 has no exact chroma
    // plane and is refused.
    if (settings.width <= 0 || settings.height <= 0 || settings.width % 2 || settings.height % 2 ||
        settings.framesPerSecond <= 0) {
        throw MediaError("unusable video size or rate for " + path_.string());
    }
    // Looked up by name because the preset and crf options set below are the encoder's own, not
    // common to all H.264 encoders.
    const AVCodec* codec = avcodec_find_encoder_by_name("libx264");
    if (!codec) {
        throw MediaError("the FFmpeg libraries were built without libx264");
    }
    // A sound-only container such as WAV names no default video codec and is refused here.
    if (container_->oformat->video_codec == AV_CODEC_ID_NONE) {
        throw MediaError(path_.filename().string() + " cannot hold a picture track");
    }
    video_.codec = createEncoder(codec, *container_);
    AVCodecContext& context = *video_.codec;
    context.width = settings.width;
    context.height = settings.height;
    context.pix_fmt = AV_PIX_FMT_YUV420P;
    // Ticks come from the fine clock, not one per picture, so pictures at uneven times keep their
    // spacing. framerate gives the step for pictures written without a time.
    context.time_base = kVideoTimeBase;
    context.framerate = AVRational{settings.framesPerSecond, 1};
    // 2 seconds at 30 pictures a second allow 60 pictures from one key frame to the next. A
    // product below 1 is cut to 0 by the cast and raised to 1.
    context.gop_size = std::max(1, static_cast<int>(settings.keyframeSeconds * settings.framesPerSecond));
    // Studio-range BT.601, tagged, so every decoder turns it back into the same colours.
    context.color_range = AVCOL_RANGE_MPEG;
    context.colorspace = AVCOL_SPC_SMPTE170M;
    context.color_primaries = AVCOL_PRI_SMPTE170M;
    context.color_trc = AVCOL_TRC_SMPTE170M;
    av_opt_set(context.priv_data, "preset", settings.preset.c_str(), 0);
    av_opt_set_double(context.priv_data, "crf", settings.quality, 0);
    ffmpeg::check(avcodec_open2(&context, codec, nullptr), "cannot open the H.264 encoder");

    video_.stream = avformat_new_stream(container_.get(), nullptr);
    if (!video_.stream) {
        throw MediaError("out of memory for a stream");
    }
    // Only a request: avformat_write_header may settle on another time base, which is why drain
    // rescales each packet.
    video_.stream->time_base = kVideoTimeBase;
    video_.stream->avg_frame_rate = context.framerate;
    ffmpeg::check(avcodec_parameters_from_context(video_.stream->codecpar, &context), "cannot describe video");

    videoFrame_ = ffmpeg::allocateFrame();
    videoFrame_->width = settings.width;
    videoFrame_->height = settings.height;
    videoFrame_->format = AV_PIX_FMT_YUV420P;
    // Width, height and format must be set by now, as they decide the size of the planes; 0 lets
    // FFmpeg choose the alignment.
    ffmpeg::check(av_frame_get_buffer(videoFrame_.get(), 0), "cannot allocate a video frame");
}

void MediaEncoder::Impl::openAudio(const AudioTrackSettings& settings) {
    if (settings.sampleRate <= 0 || settings.channels <= 0 || settings.channels > 8) {
        throw MediaError("unusable sound format for " + path_.string());
    }
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_AAC);
    if (!codec) {
        throw MediaError("no AAC encoder");
    }
    ffmpeg::requireSampleRate(*codec, settings.sampleRate, path_.string());
    // The reference holds for the rest of this method because nothing more is added to audio_
    // here.
    AudioTrack& audio = audio_.emplace_back();
    audio.track.codec = createEncoder(codec, *container_);
    AVCodecContext& context = *audio.track.codec;
    // Planar floats: each channel has a plane of its own, so encodeAudioFrame takes the callers'
    // interleaved samples apart.
    context.sample_fmt = AV_SAMPLE_FMT_FLTP;
    context.sample_rate = settings.sampleRate;
    context.bit_rate = settings.bitRate;
    // One tick per sample, so plain sample counts serve as timestamps.
    context.time_base = AVRational{1, settings.sampleRate};
    av_channel_layout_default(&context.ch_layout, settings.channels);
    ffmpeg::check(avcodec_open2(&context, codec, nullptr),
                  "cannot encode sound of " + std::to_string(settings.channels) + " channel(s) at " +
                      std::to_string(settings.sampleRate) + " Hz as AAC for " + path_.string());

    audio.track.stream = avformat_new_stream(container_.get(), nullptr);
    if (!audio.track.stream) {
        throw MediaError("out of memory for a stream");
    }
    audio.track.stream->time_base = context.time_base;
    ffmpeg::check(avcodec_parameters_from_context(audio.track.stream->codecpar, &context), "cannot describe sound");

    audio.frame = ffmpeg::allocateFrame();
    audio.frame->format = AV_SAMPLE_FMT_FLTP;
    // avcodec_open2 sets frame_size, so this frame can only be built after it.
    audio.frame->nb_samples = context.frame_size;
    audio.frame->sample_rate = settings.sampleRate;
    ffmpeg::check(av_channel_layout_copy(&audio.frame->ch_layout, &context.ch_layout), "cannot set channels");
    ffmpeg::check(av_frame_get_buffer(audio.frame.get(), 0), "cannot allocate a sound frame");
}

MediaEncoder::Impl::AudioTrack& MediaEncoder::Impl::audioTrack(size_t track) {
    if (track >= audio_.size()) {
        throw MediaError(path_.filename().string() + " has no sound track " + std::to_string(track));
    }
    requireOpen(audio_[track].track, "sound");
    return audio_[track];
}


void MediaEncoder::Impl::writeVideoFrame(const RgbaImage& frame) {
    requireOpen(video_, "pictures");
    // At 30 pictures a second each step is 3000 ticks, so the picture after five others gets
    // 15000.
    const int64_t pts = av_rescale_q(framesWritten_, av_inv_q(video_.codec->framerate), kVideoTimeBase);
    // Timed pictures may already have gone past the counted position; the maximum keeps timestamps
    // rising without dropping this picture.
    encodeVideo(frame, std::max(pts, lastVideoPts_ + 1));
}

template <typename Picture>
bool MediaEncoder::Impl::writeVideoFrame(const Picture& frame, MediaTime time) {
    requireOpen(video_, "pictures");
    const int64_t pts = av_rescale_q(time.value, AVRational{1, time.timescale}, kVideoTimeBase);
    // Timestamps must strictly rise. Two times less than a tick apart can round to the same pts,
    // and the later picture is then dropped, which false reports.
    if (pts <= lastVideoPts_) {
        return false;
    }
    encodeVideo(frame, pts);
    return true;
}

// One test covers both a track that was never set up and a file already finished.
void MediaEncoder::Impl::requireOpen(const Track& track, const char* what) const {
    if (!track.codec || finished_) {
        throw MediaError(path_.filename().string() + " takes no more " + what);
    }
}

template <typename Picture>
void MediaEncoder::Impl::encodeVideo(const Picture& frame, int64_t pts) {
    // copyPlane goes by the picture's own size, so a larger picture would run past the frame's
    // planes.
    if (sizeOf(frame) != ImageSize{video_.codec->width, video_.codec->height}) {
        throw MediaError("picture size differs from the track of " + path_.filename().string());
    }
    // The encoder may still hold the last picture's buffer, for instance to look ahead. The frame
    // then gets a new buffer instead of overwriting that one, so the plane pointers are read only
    // after this call.
    ffmpeg::check(av_frame_make_writable(videoFrame_.get()), "cannot reuse a video frame");
    fill(Yuv420Planes{videoFrame_->data[0], videoFrame_->data[1], videoFrame_->data[2], videoFrame_->linesize[0],
                      videoFrame_->linesize[1], videoFrame_->linesize[2]},
         frame);
    videoFrame_->pts = pts;
    drain(video_, videoFrame_.get());
    // Reached only when drain has not thrown, so a picture that failed is not counted and does not
    // advance the clock.
    lastVideoPts_ = pts;
    ++framesWritten_;
}

// Joins the new samples to those left over and encodes as many whole frames as they fill. With
// stereo frames of 1024 samples, or 2048 floats, 500 floats left over and 4000 new ones make two
// frames and leave 404. The remainder waits for the next call or for finish.
void MediaEncoder::Impl::writeAudio(size_t track, std::span<const float> interleaved) {
    AudioTrack& audio = audioTrack(track);
    const AVCodecContext& codec = *audio.track.codec;
    const size_t frameSamples = static_cast<size_t>(codec.frame_size * codec.ch_layout.nb_channels);
    std::vector<float>& pending = audio.pendingSamples;
    pending.insert(pending.end(), interleaved.begin(), interleaved.end());
    size_t offset = 0;
    for (; pending.size() - offset >= frameSamples; offset += frameSamples) {
        encodeAudioFrame(audio, pending.data() + offset, codec.frame_size);
    }
    // Erasing once after the loop moves the remainder a single time, not once per frame.
    pending.erase(pending.begin(), pending.begin() + static_cast<std::ptrdiff_t>(offset));
}

void MediaEncoder::Impl::encodeAudioFrame(AudioTrack& audio, const float* interleaved, int sampleCount) {
    AVFrame& frame = *audio.frame;
    const AVCodecContext& codec = *audio.track.codec;
    ffmpeg::check(av_frame_make_writable(&frame), "cannot reuse a sound frame");
    const int channels = codec.ch_layout.nb_channels;
    // A short last frame is padded with silence unless the encoder takes it as it is.
    const bool mayShorten = codec.codec->capabilities & AV_CODEC_CAP_SMALL_LAST_FRAME;
    // With 300 samples left and a frame size of 1024, the frame either shrinks to 300 or keeps
    // 1024, the last 724 being zeros.
    frame.nb_samples = mayShorten ? sampleCount : codec.frame_size;
    for (int channel = 0; channel < channels; ++channel) {
        auto* plane = reinterpret_cast<float*>(frame.data[channel]);
        for (int i = 0; i < frame.nb_samples; ++i) {
            // In interleaved stereo, sample 3 of channel 1 sits at 3 * 2 + 1 = 7.
            plane[i] = i < sampleCount ? interleaved[i * channels + channel] : 0.0f;
        }
    }
    // The pts is the position of the frame's first sample, so it is taken before the count grows:
    // 0, 1024, 2048 for frames of 1024.
    frame.pts = audio.samplesEncoded;
    audio.samplesEncoded += frame.nb_samples;
    drain(audio.track, &frame);
}

// Sends one frame, or null to start the final flush, then takes out every packet that is ready. A
// frame may yield no packet or several, as the encoder can hold pictures back. Emptying it each
// time also leaves it ready to accept the next frame.
void MediaEncoder::Impl::drain(Track& track, const AVFrame* frame) {
    ffmpeg::check(avcodec_send_frame(track.codec.get(), frame), "cannot encode " + path_.filename().string());
    while (true) {
        const int result = avcodec_receive_packet(track.codec.get(), packet_.get());
        // EAGAIN means the encoder wants more input, AVERROR_EOF that a flush has emptied it; both
        // end the loop normally.
        if (result == AVERROR(EAGAIN) || result == AVERROR_EOF) {
            return;
        }
        ffmpeg::check(result, "cannot encode " + path_.filename().string());
        // From encoder ticks to the stream's: pts 1024 at 1/48000 becomes 1920 in a stream
        // counting 1/90000.
        av_packet_rescale_ts(packet_.get(), track.codec->time_base, track.stream->time_base);
        packet_->stream_index = track.stream->index;
        // This call takes over the packet's data and leaves packet_ blank, ready for the next
        // round.
        ffmpeg::check(av_interleaved_write_frame(container_.get(), packet_.get()), "cannot write " + path_.string());
    }
}

void MediaEncoder::Impl::finish() {
    // A repeated call after success does nothing.
    if (finished_) {
        return;
    }
    for (AudioTrack& audio : audio_) {
        const auto channels = static_cast<size_t>(audio.track.codec->ch_layout.nb_channels);
        if (!audio.pendingSamples.empty()) {
            // Less than one frame is left here, as writeAudio has already encoded the whole ones.
            encodeAudioFrame(audio, audio.pendingSamples.data(),
                             static_cast<int>(audio.pendingSamples.size() / channels));
            audio.pendingSamples.clear();
        }
        // A null frame makes the encoder give up what it holds; it accepts no more frames after
        // that, so the leftover samples go first.
        drain(audio.track, nullptr);
    }
    if (video_.codec) {
        drain(video_, nullptr);
    }
    // Also writes out packets still waiting to be interleaved, so it must follow the flush of
    // every track.
    ffmpeg::check(av_write_trailer(container_.get()), "cannot complete " + path_.string());
    // Closed explicitly so that a write error surfacing only at the close is reported before the
    // file takes the target's place.
    ffmpeg::check(avio_closep(&container_->pb), "cannot write " + path_.string());
    container_.reset();
    std::error_code error;
    if (!temporary_.moveOntoTarget(error)) {
        discardTemporary();
        throw MediaError("cannot write " + path_.string() + ": " + error.message());
    }
    // Readable by everyone, writable by the owner. The outcome in error is not looked at, so a
    // file whose mode cannot be changed still counts as finished.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                                            std::filesystem::perms::group_read | std::filesystem::perms::others_read,
                                 error);
    finished_ = true;
}

// Turns the optional sound track into a list of none or one, so both constructors share the same
// set-up.
MediaEncoder::MediaEncoder(std::filesystem::path path, std::optional<VideoTrackSettings> video,
                           std::optional<AudioTrackSettings> audio)
    : MediaEncoder(std::move(path), std::move(video),
                   audio ? std::vector<AudioTrackSettings>{*audio} : std::vector<AudioTrackSettings>{}) {}

MediaEncoder::MediaEncoder(std::filesystem::path path, std::optional<VideoTrackSettings> video,
                           std::vector<AudioTrackSettings> audioTracks)
    : impl_(std::make_unique<Impl>(std::move(path), std::move(video), std::move(audioTracks))) {}

// Defined here, where Impl is complete, as unique_ptr needs that to delete it.
MediaEncoder::~MediaEncoder() = default;

void MediaEncoder::writeVideoFrame(const RgbaImage& frame) {
    impl_->writeVideoFrame(frame);
}

bool MediaEncoder::writeVideoFrame(const RgbaImage& frame, MediaTime time) {
    return impl_->writeVideoFrame(frame, time);
}

bool MediaEncoder::writeVideoFrame(const Yuv420View& frame, MediaTime time) {
    return impl_->writeVideoFrame(frame, time);
}

void MediaEncoder::writeAudio(size_t track, std::span<const float> interleaved) {
    impl_->writeAudio(track, interleaved);
}

void MediaEncoder::finish() {
    impl_->finish();
}

// Gives the target's path, even while the data is still in the temporary.
const std::filesystem::path& MediaEncoder::path() const {
    return impl_->path();
}

}  // namespace zanvio
