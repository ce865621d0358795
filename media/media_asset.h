#pragma once

// A media file seen as an asset: its tracks and its duration, read once when it is opened.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "base/geometry.h"
#include "base/media_time.h"
#include "base/media_time_range.h"

namespace zanvio {

enum class MediaType { video, audio };

// One track of a media file.
struct AssetTrack {
    std::filesystem::path file;
    int streamIndex = -1;  // the stream of the file holding the track
    int32_t trackID = 0;   // the container's track number (1 for the first)
    MediaType mediaType = MediaType::video;
    // Where the track's media lies on the file's time line, counted in the track's own scale.
    MediaTimeRange timeRange;
    int32_t naturalTimeScale = 600;
    ImageSize naturalSize;          // video only
    double nominalFrameRate = 0.0;  // video only; 0 when the file does not say
    int sampleRate = 0;             // audio only
    int channelCount = 0;           // audio only
};

// How much of a file opening reads: its streams, decoding a little of each where the container
// leaves their details open, or only what the container's header says, which names the tracks
// and lengths of a movie without decoding anything (formats whose header says less give less).
enum class AssetReading { streams, headerOnly };

// Opening never throws: a file that cannot be read is an asset without tracks, with the reason
// in loadError(), as a missing sound or picture is an ordinary answer for the callers.
class MediaAsset {
public:
    explicit MediaAsset(std::filesystem::path url, AssetReading reading = AssetReading::streams);

    static std::shared_ptr<const MediaAsset> open(std::filesystem::path url) {
        return std::make_shared<const MediaAsset>(std::move(url));
    }

    const std::filesystem::path& url() const { return url_; }
    bool isReadable() const { return loadError_.empty(); }
    const std::string& loadError() const { return loadError_; }

    // The end of the longest track, in that track's own time scale (so a recording keeps the
    // scale its file counts in); zero for an unreadable file.
    MediaTime duration() const { return duration_; }

    const std::vector<AssetTrack>& tracks() const { return tracks_; }
    std::vector<AssetTrack> tracks(MediaType type) const;
    // The first track of a kind in the file's order; nullptr when there is none.
    const AssetTrack* firstTrack(MediaType type) const;

private:
    std::filesystem::path url_;
    std::string loadError_;
    MediaTime duration_{0, 600};
    std::vector<AssetTrack> tracks_;
};

}  // namespace zanvio
