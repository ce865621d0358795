/*
 * Opens a media file, copies what its streams say into plain track records and closes it again, so
 * later queries touch no file. Each accepted stream passes through describe, which turns FFmpeg's
 * tick counts into media times, and the asset's duration then comes from the track that ends last.
 * A MediaError on the way is kept as text instead of escaping.
 */
#include "media/media_asset.h"

#include <utility>

#include "media/ffmpeg.h"

namespace zanvio {
namespace {

// A tick count of a stream's time base as a media time; time bases are 1/scale in practice.
MediaTime streamTime(int64_t ticks, AVRational base) {
    // Such a base keeps its ticks exactly: 30720 ticks of 1/15360 stay 30720/15360, or 2 s.
    // Another base is rescaled: 30 ticks of 1001/30000 become 90090/90000.
    if (base.num == 1 && base.den > 0) {
        return {ticks, base.den};
    }
    return {av_rescale_q(ticks, base, AVRational{1, 90000}), 90000};
}

AssetTrack describe(const std::filesystem::path& file, const AVFormatContext& input, int index) {
    const AVStream& stream = *input.streams[index];
    const AVCodecParameters& parameters = *stream.codecpar;
    AssetTrack track;
    track.file = file;
    track.streamIndex = index;
    // Without a positive container id the position counts, so stream 0 becomes track 1.
    track.trackID = stream.id > 0 ? stream.id : index + 1;
    track.mediaType = parameters.codec_type == AVMEDIA_TYPE_VIDEO ? MediaType::video : MediaType::audio;
    // Zero ticks are enough to learn which timescale streamTime picks for this base.
    const MediaTime scaleProbe = streamTime(0, stream.time_base);
    track.naturalTimeScale = scaleProbe.timescale;
    const int64_t start = stream.start_time == AV_NOPTS_VALUE ? 0 : stream.start_time;
    int64_t length = stream.duration > 0 ? stream.duration : 0;
    // A stream without a length of its own borrows the container's, converted from microseconds to
    // stream ticks.
    if (length == 0 && input.duration > 0) {
        length = av_rescale_q(input.duration, AVRational{1, AV_TIME_BASE}, stream.time_base);
    }
    // Priming samples before zero are not part of what the track shows.
    track.timeRange = {streamTime(start > 0 ? start : 0, stream.time_base), streamTime(length, stream.time_base)};
    if (track.mediaType == MediaType::video) {
        track.naturalSize = {parameters.width, parameters.height};
        // r_frame_rate stands in when the average rate is not known.
        const AVRational rate = stream.avg_frame_rate.num > 0 ? stream.avg_frame_rate : stream.r_frame_rate;
        track.nominalFrameRate = rate.num > 0 && rate.den > 0 ? av_q2d(rate) : 0.0;
    } else {
        track.sampleRate = parameters.sample_rate;
        track.channelCount = parameters.ch_layout.nb_channels;
    }
    return track;
}

}  // namespace

MediaAsset::MediaAsset(std::filesystem::path url, AssetReading reading) : url_(std::move(url)) {
    try {
        const ffmpeg::InputFormat input = reading == AssetReading::headerOnly ? ffmpeg::openInputFile(url_.string())
                                                                             : ffmpeg::openInput(url_.string());
        for (unsigned i = 0; i < input->nb_streams; ++i) {
            const AVMediaType type = input->streams[i]->codecpar->codec_type;
            // Cover pictures ride in video streams but are no track of the movie.
            const bool picture = input->streams[i]->disposition & AV_DISPOSITION_ATTACHED_PIC;
            if ((type == AVMEDIA_TYPE_VIDEO && !picture) || type == AVMEDIA_TYPE_AUDIO) {
                tracks_.push_back(describe(url_, *input, static_cast<int>(i)));
            }
        }
        for (const AssetTrack& track : tracks_) {
            // Only a later end replaces the duration, so of two tracks ending together the first
            // keeps its timescale.
            if (compareTimes(track.timeRange.end(), duration_) > 0) {
                duration_ = track.timeRange.end();
            }
        }
        // With no track length to go by, the container's own duration serves, in microseconds.
        if (duration_.value == 0 && input->duration > 0) {
            duration_ = {input->duration, AV_TIME_BASE};
        }
    } catch (const ffmpeg::MediaError& error) {
        loadError_ = error.what();
        tracks_.clear();
    }
}

std::vector<AssetTrack> MediaAsset::tracks(MediaType type) const {
    std::vector<AssetTrack> found;
    for (const AssetTrack& track : tracks_) {
        if (track.mediaType == type) {
            found.push_back(track);
        }
    }
    return found;
}

// The pointer reaches into tracks_, so it must not outlive the asset.
const AssetTrack* MediaAsset::firstTrack(MediaType type) const {
    for (const AssetTrack& track : tracks_) {
        if (track.mediaType == type) {
            return &track;
        }
    }
    return nullptr;
}

}  // namespace zanvio
