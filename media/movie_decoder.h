#pragma once

#include <filesystem>
#include <memory>

#include "base/geometry.h"
#include "media/picture_file.h"
#include "media/yuv420.h"

namespace zanvio {

// Decodes the video stream of a movie file frame by frame into RGBA pictures.
// Used by one thread at a time.
class MovieDecoder {
public:
    // Opens the file; throws MediaError naming it when it holds no decodable video.
    explicit MovieDecoder(const std::filesystem::path& path);
    ~MovieDecoder();

    ImageSize size() const;
    // Seconds from the first frame to the end of the last.
    double duration() const;
    // The nominal time between frames.
    double frameInterval() const;

    // Decodes the next frame in presentation order; false at the end of the movie.
    bool decodeNext();
    // Time of the frame last decoded, in seconds from the movie's start.
    double frameTime() const;
    // The frame last decoded, converted (the conversion is skipped for frames that are dropped).
    RgbaImage picture();
    // The same into a picture of the caller's, which keeps its memory when the size matches.
    void picture(RgbaImage& into);
    // The frame last decoded in the encoder's colours (studio-range BT.601 4:2:0); throws
    // MediaError for a movie of odd size. Valid until the next call or frame.
    Yuv420View picture420();

    // Back to the first frame.
    void rewind();
    // Decodes the frame shown at a time: the last frame starting at or before the time. With
    // repeat the movie loops (the time wraps into its duration); without, the time is clamped to
    // it, so the end of the movie gives its last frame.
    void decodeFrameAt(double seconds, bool repeat = true);

private:
    class Impl;  // the decoder state, kept out of this header
    std::unique_ptr<Impl> impl_;
};

}  // namespace zanvio
