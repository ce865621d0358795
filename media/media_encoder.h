#pragma once

// Encodes RGBA frames and PCM sound into one media file: H.264 (libx264) and AAC in a QuickTime
// (.mov), MPEG-4 (.mp4) or MPEG-4 audio (.m4a) container, chosen by the file extension.

#include <climits>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "base/media_time.h"
#include "media/picture_file.h"
#include "media/yuv420.h"

namespace zanvio {

struct VideoTrackSettings {
    int width = 0;  // H.264 4:2:0 needs even sizes
    int height = 0;
    int framesPerSecond = 30;
    int quality = 23;              // x264 constant rate factor: 18 looks lossless, 30 is rough
    std::string preset = "medium"; // x264 speed/size trade-off
    double keyframeSeconds = 1.0;  // longest distance between key frames
};

struct AudioTrackSettings {
    int sampleRate = 44100;
    int channels = 1;
    int bitRate = 96000;
};

// One file being written. The file appears under its name only when finish() succeeds; until then
// it is a hidden temporary file beside it, removed if the encoder is dropped unfinished.
// Every operation throws MediaError naming what failed.
class MediaEncoder {
public:
    MediaEncoder(std::filesystem::path path, std::optional<VideoTrackSettings> video,
                 std::optional<AudioTrackSettings> audio);
    // Several sound tracks, kept apart in the file, as movies made before the export mixed its
    // sounds carry them.
    MediaEncoder(std::filesystem::path path, std::optional<VideoTrackSettings> video,
                 std::vector<AudioTrackSettings> audioTracks);
    ~MediaEncoder();
    MediaEncoder(const MediaEncoder&) = delete;
    MediaEncoder& operator=(const MediaEncoder&) = delete;

    // Appends a frame at the constant frame rate (frame n shows at n / framesPerSecond).
    // The picture must have the track's size; its alpha is dropped.
    void writeVideoFrame(const RgbaImage& frame);
    // Appends a frame shown at the given time. Returns false, writing nothing, when the time
    // is not later than the previous frame's (a late camera frame is dropped, not reordered).
    bool writeVideoFrame(const RgbaImage& frame, MediaTime time);
    // The same for a picture already in the encoder's colours (studio-range BT.601 4:2:0).
    bool writeVideoFrame(const Yuv420View& frame, MediaTime time);

    // Appends interleaved samples (channels per sample frame) at the track's sample rate.
    void writeAudio(std::span<const float> interleaved) { writeAudio(0, interleaved); }
    void writeAudio(size_t track, std::span<const float> interleaved);

    // Flushes both encoders, completes the container and moves the file into place.
    void finish();

    const std::filesystem::path& path() const;

private:
    class Impl;  // the codec state, kept out of this header
    std::unique_ptr<Impl> impl_;
};

}  // namespace zanvio
