#include "media/movie_decoder.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "media/ffmpeg.h"
#include "media/rgba_to_yuv.h"

namespace zanvio {

class MovieDecoder::Impl {
public:
    explicit Impl(const std::filesystem::path& path);

    ImageSize size() const { return size_; }
    double duration() const { return duration_; }
    double frameInterval() const { return frameInterval_; }

    bool decodeNext();
    double frameTime() const { return frameTime_; }
    void picture(RgbaImage& into);
    Yuv420View picture420();

    void rewind();
    void decodeFrameAt(double seconds, bool repeat = true);

private:
    bool receiveInto(AVFrame* target);
    // The next frame into lookahead_: the one already waiting there, or a newly decoded one.
    bool receiveLookahead();
    // Whether the file's index holds a key frame after the frame in hand and at or before a time.
    bool keyFrameAfterFrameInHand(int64_t target) const;
    double timeOf(const AVFrame& frame) const;
    // Whether the frame in hand is already in the encoder's colours.
    bool holdsEncoderColours() const;

    std::filesystem::path path_;
    ffmpeg::InputFormat input_;
    ffmpeg::CodecContext decoder_;
    ffmpeg::ScaleContext converter_;
    ffmpeg::Packet packet_;
    ffmpeg::Frame frame_;
    ffmpeg::Frame converted_;
    RgbaImage rgba_;
    Yuv420Picture picture420_;
    // The frame after the one asked for, decoded while searching for a time.
    ffmpeg::Frame lookahead_;
    bool lookaheadPending_ = false;
    // Whether frame_ holds the frame at frameTime_, decoded at the current read position.
    bool holdsFrame_ = false;
    int stream_ = -1;
    AVRational timeBase_{1, 1};
    int64_t startPts_ = 0;
    ImageSize size_;
    double duration_ = 0.0;
    double frameInterval_ = 1.0 / 30.0;
    double frameTime_ = 0.0;
    bool draining_ = false;
};

MovieDecoder::Impl::Impl(const std::filesystem::path& path)
    : path_(path),
      input_(ffmpeg::openInput(path.string())),
      packet_(ffmpeg::allocatePacket()),
      frame_(ffmpeg::allocateFrame()),
      lookahead_(ffmpeg::allocateFrame()) {
    stream_ = av_find_best_stream(input_.get(), AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (stream_ < 0) {
        throw MediaError(path_.string() + " holds no video");
    }
    const AVStream& stream = *input_->streams[stream_];
    decoder_ = ffmpeg::openDecoder(stream, path_.string());
    timeBase_ = stream.time_base;
    startPts_ = stream.start_time == AV_NOPTS_VALUE ? 0 : stream.start_time;
    size_ = {decoder_->width, decoder_->height};
    if (size_.empty()) {
        throw MediaError(path_.string() + " has no picture size");
    }
    const AVRational rate = av_guess_frame_rate(input_.get(), input_->streams[stream_], nullptr);
    if (rate.num > 0 && rate.den > 0) {
        frameInterval_ = av_q2d(av_inv_q(rate));
    }
    if (stream.duration > 0) {
        duration_ = static_cast<double>(stream.duration) * av_q2d(timeBase_);
    } else if (input_->duration > 0) {
        duration_ = static_cast<double>(input_->duration) / AV_TIME_BASE;
    }
}

double MovieDecoder::Impl::timeOf(const AVFrame& frame) const {
    const int64_t pts = frame.best_effort_timestamp == AV_NOPTS_VALUE ? startPts_ : frame.best_effort_timestamp;
    return static_cast<double>(pts - startPts_) * av_q2d(timeBase_);
}

bool MovieDecoder::Impl::receiveInto(AVFrame* target) {
    for (;;) {
        const int received = avcodec_receive_frame(decoder_.get(), target);
        if (received == 0) {
            return true;
        }
        if (received != AVERROR(EAGAIN) || draining_) {
            return false;
        }
        if (av_read_frame(input_.get(), packet_.get()) < 0) {
            // End of file: let the decoder hand out the frames it still holds.
            draining_ = true;
            avcodec_send_packet(decoder_.get(), nullptr);
            continue;
        }
        if (packet_->stream_index == stream_) {
            // A damaged packet is skipped; the decoder carries on with the next one.
            avcodec_send_packet(decoder_.get(), packet_.get());
        }
        av_packet_unref(packet_.get());
    }
}

bool MovieDecoder::Impl::keyFrameAfterFrameInHand(int64_t target) const {
    AVStream* stream = input_->streams[stream_];
    const int entry = av_index_search_timestamp(stream, target, AVSEEK_FLAG_BACKWARD);
    const AVIndexEntry* keyFrame = entry < 0 ? nullptr : avformat_index_get_entry(stream, entry);
    return keyFrame && keyFrame->timestamp > frame_->best_effort_timestamp;
}

bool MovieDecoder::Impl::receiveLookahead() {
    if (lookaheadPending_) {
        lookaheadPending_ = false;
        return true;
    }
    return receiveInto(lookahead_.get());
}

bool MovieDecoder::Impl::decodeNext() {
    if (!receiveLookahead()) {
        return false;
    }
    std::swap(frame_, lookahead_);
    frameTime_ = timeOf(*frame_);
    holdsFrame_ = true;
    return true;
}

void MovieDecoder::Impl::picture(RgbaImage& into) {
    const auto format = static_cast<AVPixelFormat>(frame_->format);
    converter_.reset(sws_getCachedContext(converter_.release(), frame_->width, frame_->height, format, frame_->width,
                                          frame_->height, AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr));
    if (!converter_) {
        throw MediaError("cannot convert the pictures of " + path_.string());
    }
    const int* coefficients =
        sws_getCoefficients(frame_->colorspace == AVCOL_SPC_BT709 ? SWS_CS_ITU709 : SWS_CS_DEFAULT);
    sws_setColorspaceDetails(converter_.get(), coefficients, frame_->color_range == AVCOL_RANGE_JPEG ? 1 : 0,
                             sws_getCoefficients(SWS_CS_DEFAULT), 1, 0, 1 << 16, 1 << 16);
    // The converter writes whole vector blocks, past the end of rows of other widths, so it
    // writes into a padded frame first.
    if (!converted_ || converted_->width != frame_->width || converted_->height != frame_->height) {
        converted_ = ffmpeg::allocateFrame();
        converted_->width = frame_->width;
        converted_->height = frame_->height;
        converted_->format = AV_PIX_FMT_RGBA;
        ffmpeg::check(av_frame_get_buffer(converted_.get(), 0), "cannot hold a picture of " + path_.string());
    }
    sws_scale(converter_.get(), frame_->data, frame_->linesize, 0, frame_->height, converted_->data, converted_->linesize);
    if (into.width != frame_->width || into.height != frame_->height) {
        into = RgbaImage(frame_->width, frame_->height);
    }
    const auto rowBytes = static_cast<size_t>(into.width) * 4;
    for (int y = 0; y < into.height; ++y) {
        std::memcpy(into.pixel(0, y), converted_->data[0] + static_cast<ptrdiff_t>(y) * converted_->linesize[0], rowBytes);
    }
}

bool MovieDecoder::Impl::holdsEncoderColours() const {
    // The colours the RGBA conversion reads as BT.601, as it does.
    return frame_->format == AV_PIX_FMT_YUV420P && frame_->colorspace != AVCOL_SPC_BT709 &&
           frame_->color_range != AVCOL_RANGE_JPEG;
}

Yuv420View MovieDecoder::Impl::picture420() {
    const ImageSize size{frame_->width, frame_->height};
    if (size.width % 2 != 0 || size.height % 2 != 0) {
        throw MediaError("the pictures of " + path_.string() + " have an odd size, which 4:2:0 cannot hold");
    }
    if (holdsEncoderColours()) {
        return {frame_->data[0], frame_->data[1], frame_->data[2], frame_->linesize[0], frame_->linesize[1],
                frame_->linesize[2], size};
    }
    // Other formats and colours through RGBA, whose conversion knows their matrix and range.
    picture(rgba_);
    if (picture420_.size() != size) {
        picture420_ = Yuv420Picture(size);
    }
    convertRgbaToYuv420(rgba_, picture420_.planes());
    return picture420_.view();
}

void MovieDecoder::Impl::rewind() {
    ffmpeg::check(av_seek_frame(input_.get(), stream_, startPts_, AVSEEK_FLAG_BACKWARD),
                  "cannot rewind " + path_.string());
    avcodec_flush_buffers(decoder_.get());
    draining_ = false;
    lookaheadPending_ = false;
    holdsFrame_ = false;
}

void MovieDecoder::Impl::decodeFrameAt(double seconds, bool repeat) {
    double time = 0.0;
    if (!repeat) {
        time = std::clamp(seconds, 0.0, std::max(duration_, 0.0));
    } else if (duration_ > 0) {
        time = std::fmod(seconds, duration_);
        if (time < 0) {
            time += duration_;
        }
    }
    // A frame counts from its own time; a hair of tolerance absorbs the rounding of time bases.
    constexpr double kTolerance = 1e-6;
    const auto target = startPts_ + static_cast<int64_t>(std::floor(time / av_q2d(timeBase_)));
    // Going forward, decoding on from the frame in hand costs the frames in between; a seek
    // decodes from the key frame before the time, which is worth it only past the frame in hand.
    bool found = holdsFrame_ && frameTime_ <= time + kTolerance && !keyFrameAfterFrameInHand(target);
    if (!found) {
        ffmpeg::check(av_seek_frame(input_.get(), stream_, target, AVSEEK_FLAG_BACKWARD), "cannot seek in " + path_.string());
        avcodec_flush_buffers(decoder_.get());
        draining_ = false;
        lookaheadPending_ = false;
    }
    while (receiveLookahead()) {
        if (found && timeOf(*lookahead_) > time + kTolerance) {
            lookaheadPending_ = true;
            return;
        }
        std::swap(frame_, lookahead_);
        frameTime_ = timeOf(*frame_);
        found = true;
        holdsFrame_ = true;
    }
    if (!found) {
        throw MediaError(path_.string() + " holds no frame at " + std::to_string(seconds) + " s");
    }
}

MovieDecoder::MovieDecoder(const std::filesystem::path& path) : impl_(std::make_unique<Impl>(path)) {}

MovieDecoder::~MovieDecoder() = default;

ImageSize MovieDecoder::size() const {
    return impl_->size();
}

double MovieDecoder::duration() const {
    return impl_->duration();
}

double MovieDecoder::frameInterval() const {
    return impl_->frameInterval();
}

bool MovieDecoder::decodeNext() {
    return impl_->decodeNext();
}

double MovieDecoder::frameTime() const {
    return impl_->frameTime();
}

RgbaImage MovieDecoder::picture() {
    RgbaImage picture;
    impl_->picture(picture);
    return picture;
}

void MovieDecoder::picture(RgbaImage& into) {
    impl_->picture(into);
}

Yuv420View MovieDecoder::picture420() {
    return impl_->picture420();
}

void MovieDecoder::rewind() {
    impl_->rewind();
}

void MovieDecoder::decodeFrameAt(double seconds, bool repeat) {
    impl_->decodeFrameAt(seconds, repeat);
}

}  // namespace zanvio
