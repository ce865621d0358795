/*
 * Builds track time lines as gap-free lists of segments, each pairing a range of source time with
 * a range of composition time. Both public inserts check their input and then go through the
 * private insert, which bridges any gap, splits the segment at the insertion point and moves later
 * ones back. A composition owns its tracks, numbers them in order of creation and finds them by
 * number or kind.
 */
#include "media/media_composition.h"

#include <string>
#include <utility>

#include "media/ffmpeg.h"

namespace zanvio {

// Relies on segments_ being in time order, so that the last segment ends last.
MediaTime CompositionTrack::duration() const {
    return segments_.empty() ? MediaTime{0, 600} : segments_.back().targetRange.end();
}

ImageSize CompositionTrack::naturalSize() const {
    for (const CompositionSegment& segment : segments_) {
        if (segment.source) {
            return segment.source->naturalSize;
        }
    }
    return {};
}

void CompositionTrack::insertTimeRange(const MediaTimeRange& range, const AssetTrack& source, MediaTime at) {
    if (source.mediaType != mediaType_) {
        throw ffmpeg::MediaError("a " + std::string(source.mediaType == MediaType::video ? "video" : "sound") +
                                 " track cannot go into a " + (mediaType_ == MediaType::video ? "video" : "sound") +
                                 " track");
    }
    if (range.start.value < 0 || range.duration.value <= 0 || at.value < 0) {
        throw ffmpeg::MediaError("the range to insert from " + source.file.filename().string() + " is empty or negative");
    }
    // A range reaching past the source's end is taken as it is, the missing end showing nothing;
    // one that starts past it has nothing to show at all.
    if (compareTimes(range.start, source.timeRange.end()) >= 0) {
        throw ffmpeg::MediaError("the range to insert starts after the end of " + source.file.filename().string());
    }
    // Both ranges get the same duration, so a segment never stretches or squeezes its media.
    insert(CompositionSegment{source, range, {at, range.duration}}, at);
}

void CompositionTrack::insertEmptyTimeRange(const MediaTimeRange& range) {
    if (range.start.value < 0 || range.duration.value <= 0) {
        throw ffmpeg::MediaError("an empty range to insert needs a length and a start at or after zero");
    }
    insert(CompositionSegment{std::nullopt, {}, range}, range.start);
}

// For example, a segment at 0 to 10 s showing source 5 to 15 s, split at 4 s, becomes 0 to 4 s
// from source 5 to 9 s and 4 to 10 s from source 9 to 15 s. A time past the last segment gives
// segments_.size(), the place to append.
size_t CompositionTrack::splitAt(MediaTime time) {
    for (size_t i = 0; i < segments_.size(); ++i) {
        CompositionSegment& segment = segments_[i];
        if (compareTimes(segment.targetRange.start, time) >= 0) {
            return i;
        }
        if (!segment.targetRange.contains(time)) {
            continue;
        }
        const MediaTime head = subtractTimes(time, segment.targetRange.start);
        CompositionSegment tail = segment;
        // Worked out before the head is shortened below, as it needs the segment's full duration.
        tail.targetRange = {time, subtractTimes(segment.targetRange.duration, head)};
        tail.sourceRange = {addTimes(segment.sourceRange.start, head), tail.targetRange.duration};
        segment.targetRange.duration = head;
        segment.sourceRange.duration = head;
        // This may reallocate segments_, so the reference segment must not be used afterwards.
        segments_.insert(segments_.begin() + static_cast<std::ptrdiff_t>(i) + 1, std::move(tail));
        return i + 1;
    }
    return segments_.size();
}

void CompositionTrack::insert(CompositionSegment segment, MediaTime at) {
    const MediaTime end = duration();
    if (compareTimes(at, end) > 0) {
        // Past the end: empty time bridges the gap.
        segments_.push_back(CompositionSegment{std::nullopt, {}, {end, subtractTimes(at, end)}});
    }
    const size_t index = splitAt(at);
    const MediaTime shift = segment.targetRange.duration;
    // Only target ranges move; each piece keeps showing the same source media. Inserting 3 s at 4
    // s moves a piece at 4 to 10 s to 7 to 13 s.
    for (size_t i = index; i < segments_.size(); ++i) {
        segments_[i].targetRange.start = addTimes(segments_[i].targetRange.start, shift);
    }
    segments_.insert(segments_.begin() + static_cast<std::ptrdiff_t>(index), std::move(segment));
}

CompositionTrack& MediaComposition::addTrack(MediaType type) {
    // A deque keeps references to its elements valid when it grows at the end; a vector would not.
    return tracks_.emplace_back(nextTrackID_++, type);
}

CompositionTrack* MediaComposition::track(int32_t trackID) {
    for (CompositionTrack& candidate : tracks_) {
        if (candidate.trackID() == trackID) {
            return &candidate;
        }
    }
    return nullptr;
}

const CompositionTrack* MediaComposition::track(int32_t trackID) const {
    // The mutable lookup changes nothing, so sharing it this way leaves the composition as it was.
    return const_cast<MediaComposition*>(this)->track(trackID);
}

std::vector<const CompositionTrack*> MediaComposition::tracks(MediaType type) const {
    std::vector<const CompositionTrack*> found;
    for (const CompositionTrack& candidate : tracks_) {
        if (candidate.mediaType() == type) {
            found.push_back(&candidate);
        }
    }
    return found;
}

MediaTime MediaComposition::duration() const {
    MediaTime longest{0, 600};
    bool first = true;
    for (const CompositionTrack& candidate : tracks_) {
        if (candidate.segments().empty()) {
            continue;
        }
        const MediaTime end = candidate.duration();
        // The first track with segments replaces the starting value whatever its end, so the
        // result counts in a real track's scale. On a tie the earlier track wins.
        if (first || compareTimes(end, longest) > 0) {
            longest = end;
            first = false;
        }
    }
    return longest;
}

MediaComposition MediaComposition::fromAsset(const MediaAsset& asset) {
    MediaComposition composition;
    for (const AssetTrack& source : asset.tracks()) {
        // insertTimeRange would throw for a track without length.
        if (source.timeRange.duration.value <= 0) {
            continue;
        }
        // The range runs from zero, not from the track's start: a track starting at 1 s and
        // lasting 4 s gives 5 s, which keeps its offset to the other tracks.
        composition.addTrack(source.mediaType)
            .insertTimeRange({MediaTime{0, source.naturalTimeScale}, source.timeRange.end()}, source,
                             MediaTime{0, source.naturalTimeScale});
    }
    return composition;
}

}  // namespace zanvio
