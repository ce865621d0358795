#pragma once

// A mutable composition: tracks whose time lines are pieced together from ranges of other files'
// tracks and from empty time. Nothing is decoded here; an export session renders it.

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <vector>

#include "base/media_time_range.h"
#include "media/media_asset.h"

namespace zanvio {

// One piece of a composition track: a range of a source track, or empty time when source is absent.
struct CompositionSegment {
    std::optional<AssetTrack> source;
    MediaTimeRange sourceRange;  // on the source track's time line (unused for empty time)
    MediaTimeRange targetRange;  // on the composition's time line
};

class CompositionTrack {
public:
    CompositionTrack(int32_t trackID, MediaType type) : trackID_(trackID), mediaType_(type) {}

    int32_t trackID() const { return trackID_; }
    MediaType mediaType() const { return mediaType_; }
    // In time order, without gaps, the first starting at zero.
    const std::vector<CompositionSegment>& segments() const { return segments_; }
    // The end of the last segment.
    MediaTime duration() const;
    // The size of the first source piece's picture; empty for sound or an empty track.
    ImageSize naturalSize() const;

    // Inserts a range of a source track at a time of this track; what lay at and after that time
    // moves later by the range's duration, and a time past the end is reached through empty time.
    // Throws MediaError when the source is of another kind or the range is not in it.
    void insertTimeRange(const MediaTimeRange& range, const AssetTrack& source, MediaTime at);
    // Inserts empty time of range.duration at range.start, moving what follows later.
    void insertEmptyTimeRange(const MediaTimeRange& range);

private:
    void insert(CompositionSegment segment, MediaTime at);
    // Splits the segment that strictly contains the time; returns the index of the first
    // segment starting at or after it.
    size_t splitAt(MediaTime time);

    int32_t trackID_;
    MediaType mediaType_;
    std::vector<CompositionSegment> segments_;
};

class MediaComposition {
public:
    // Adds an empty track; its number is the next free one, from 1. The reference stays valid
    // for the composition's life.
    CompositionTrack& addTrack(MediaType type);

    const std::deque<CompositionTrack>& tracks() const { return tracks_; }
    CompositionTrack* track(int32_t trackID);
    const CompositionTrack* track(int32_t trackID) const;
    std::vector<const CompositionTrack*> tracks(MediaType type) const;

    // The end of the longest track, counted in that track's scale (with the scale of the ranges
    // that built it); zero for an empty composition.
    MediaTime duration() const;

    // Every track of an asset over its whole duration, at zero: what an export of the asset sees.
    static MediaComposition fromAsset(const MediaAsset& asset);

private:
    std::deque<CompositionTrack> tracks_;
    int32_t nextTrackID_ = 1;
};

}  // namespace zanvio
