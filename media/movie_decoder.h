#pragma once

#include <filesystem>

#include "base/geometry.h"
#include "media/ffmpeg.h"
#include "media/picture_file.h"

namespace zanvio {

// Decodes the video stream of a movie file frame by frame into RGBA pictures.
// Used by one thread at a time.
class MovieDecoder {
public:
    // Opens the file; throws ffmpeg::MediaError naming it when it holds no decodable video.
    explicit MovieDecoder(const std::filesystem::path& path);

    ImageSize size() const { return size_; }
    // Seconds from the first frame to the end of the last.
    double duration() const { return duration_; }
    // The nominal time between frames.
    double frameInterval() const { return frameInterval_; }

    // Decodes the next frame in presentation order; false at the end of the movie.
    bool decodeNext();
    // Time of the frame last decoded, in seconds from the movie's start.
    double frameTime() const { return frameTime_; }
    // The frame last decoded, converted (the conversion is skipped for frames that are dropped).
    RgbaImage picture();

    // Back to the first frame.
    void rewind();
    // Decodes the frame shown at a time: the last frame starting at or before the time. With
    // repeat the movie loops (the time wraps into its duration); without, the time is clamped to
    // it, so the end of the movie gives its last frame.
    void decodeFrameAt(double seconds, bool repeat = true);

private:
    // Decodes the next frame into target; false at the end.
    bool receiveInto(AVFrame* target);
    double timeOf(const AVFrame& frame) const;

    std::filesystem::path path_;
    ffmpeg::InputFormat input_;
    ffmpeg::CodecContext decoder_;
    ffmpeg::ScaleContext converter_;
    ffmpeg::Packet packet_;
    ffmpeg::Frame frame_;
    ffmpeg::Frame converted_;
    // The frame after the one asked for, decoded while searching for a time.
    ffmpeg::Frame lookahead_;
    bool lookaheadPending_ = false;
    int stream_ = -1;
    AVRational timeBase_{1, 1};
    int64_t startPts_ = 0;
    ImageSize size_;
    double duration_ = 0.0;
    double frameInterval_ = 1.0 / 30.0;
    double frameTime_ = 0.0;
    bool draining_ = false;
};

}  // namespace zanvio
