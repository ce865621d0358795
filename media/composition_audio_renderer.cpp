/*
 * Turns one track's segments into a continuous run of interleaved samples at a fixed rate and
 * channel count. renderUntil() walks the segments in order, writing zeros for those without a
 * source and pulling the others through a SourceReader, which decodes planar chunks, resamples
 * them and queues the result. Position, current segment and open reader carry over between calls,
 * so the output can be asked for in pieces of any size, but only forwards.
 */
#include "media/composition_audio_renderer.h"

#include <algorithm>
#include <cmath>

#include "media/audio_file_reader.h"
#include "media/ffmpeg.h"

extern "C" {
#include <libavutil/channel_layout.h>
}

namespace zanvio {

// Reads a range of one source's sound, converted to the output's rate and channels.
class CompositionAudioRenderer::SourceReader {
public:
    SourceReader(const CompositionSegment& segment, int rate, int channels)
        : reader_(segment.source->file, segment.source->streamIndex), channels_(channels) {
        const AudioFormat& format = reader_.processingFormat();
        sourceChannels_ = static_cast<int>(format.channelCount);
        const auto sourceRate = static_cast<int>(format.sampleRate);
        AVChannelLayout in{};
        AVChannelLayout out{};
        av_channel_layout_default(&in, sourceChannels_);
        av_channel_layout_default(&out, channels);
        SwrContext* raw = nullptr;
        const int configured = swr_alloc_set_opts2(&raw, &out, AV_SAMPLE_FMT_FLT, rate, &in, AV_SAMPLE_FMT_FLTP,
                                                   sourceRate, 0, nullptr);
        // converter_ takes ownership before the check, so the context is released if the check
        // throws.
        converter_.reset(raw);
        ffmpeg::check(configured, "cannot convert the sound of " + segment.source->file.string());
        if (sourceChannels_ == 1 && channels == 2) {
            // A mono voice goes to both sides at its own level, as a phone plays a mono file,
            // rather than 3 dB down on each.
            const double bothSides[2] = {1.0, 1.0};
            // The matrix has one coefficient for each output and input pair, here two rows of one.
            // It must be set before swr_init, which builds the mixing from it.
            ffmpeg::check(swr_set_matrix(raw, bothSides, 1), "cannot convert the sound of " + segment.source->file.string());
        }
        ffmpeg::check(swr_init(raw), "cannot convert the sound of " + segment.source->file.string());
        planes_.assign(static_cast<size_t>(sourceChannels_), std::vector<float>(kChunk));
        // Skip to the start of the range (from the track's own start on the file's time line).
        const double skipSeconds = segment.sourceRange.start.seconds() - segment.source->timeRange.start.seconds();
        // A range starting at 2.5 s in a track that starts at 0.5 s skips 2.0 s, or 96000 frames
        // at 48 kHz. The skip is counted at the source's rate because it happens before
        // conversion.
        auto skip = static_cast<int64_t>(std::llround(std::max(0.0, skipSeconds) * sourceRate));
        std::vector<float*> pointers = planePointers();
        while (skip > 0) {
            const uint32_t read = reader_.read(pointers.data(), static_cast<uint32_t>(std::min<int64_t>(skip, kChunk)));
            // A source that ends before the range begins would otherwise keep this loop running
            // forever.
            if (read == 0) {
                break;
            }
            skip -= read;
        }
    }

    // Appends count sample frames to out; silence once the source has ended.
    void read(int64_t count, std::vector<float>& out) {
        const auto wanted = static_cast<size_t>(count * channels_);
        // One chunk may convert to fewer samples than wanted, as the resampler holds some back, so
        // this repeats until there are enough or the source is flushed.
        while (ready_.size() - readyOffset_ < wanted && !finished_) {
            convertMore();
        }
        const size_t available = std::min(wanted, ready_.size() - readyOffset_);
        out.insert(out.end(), ready_.begin() + static_cast<std::ptrdiff_t>(readyOffset_),
                   ready_.begin() + static_cast<std::ptrdiff_t>(readyOffset_ + available));
        readyOffset_ += available;
        out.resize(out.size() + (wanted - available), 0.0f);
        // Used samples are dropped only after more than 65536 floats have piled up, which avoids
        // moving the rest of the queue to the front on every read.
        if (readyOffset_ > 1 << 16) {
            ready_.erase(ready_.begin(), ready_.begin() + static_cast<std::ptrdiff_t>(readyOffset_));
            readyOffset_ = 0;
        }
    }

private:
    static constexpr uint32_t kChunk = 4096;

    std::vector<float*> planePointers() {
        std::vector<float*> pointers;
        for (std::vector<float>& plane : planes_) {
            pointers.push_back(plane.data());
        }
        return pointers;
    }

    void convertMore() {
        std::vector<float*> pointers = planePointers();
        const uint32_t read = reader_.read(pointers.data(), kChunk);
        // This is an upper bound that includes samples the resampler still holds. The queue grows
        // by that much, and is cut back below to what was really converted.
        const int capacity = swr_get_out_samples(converter_.get(), static_cast<int>(read));
        const size_t offset = ready_.size();
        ready_.resize(offset + static_cast<size_t>(std::max(capacity, 0) * channels_));
        uint8_t* output[1] = {reinterpret_cast<uint8_t*>(ready_.data() + offset)};
        std::vector<const uint8_t*> input;
        for (float* plane : pointers) {
            input.push_back(reinterpret_cast<const uint8_t*>(plane));
        }
        // Zero samples in flushes what the resampler still holds.
        const int converted = ffmpeg::check(
            swr_convert(converter_.get(), output, capacity, read ? input.data() : nullptr, static_cast<int>(read)),
            "cannot convert sound");
        ready_.resize(offset + static_cast<size_t>(converted * channels_));
        // The flush happens once: after it read() stops calling here and pads with silence.
        if (read == 0) {
            finished_ = true;
        }
    }

    AudioFileReader reader_;
    ffmpeg::ResampleContext converter_;
    std::vector<std::vector<float>> planes_;
    std::vector<float> ready_;  // converted, interleaved
    size_t readyOffset_ = 0;
    int sourceChannels_ = 1;
    int channels_;
    bool finished_ = false;
};

CompositionAudioRenderer::CompositionAudioRenderer(const CompositionTrack& track, int sampleRate, int channels)
    : track_(track), sampleRate_(sampleRate), channels_(channels) {
    length_ = sampleAt(track_.duration());
}

CompositionAudioRenderer::~CompositionAudioRenderer() = default;

// Segment ends are converted from their absolute times rather than by adding up lengths, so
// rounding errors do not build up along the track.
int64_t CompositionAudioRenderer::sampleAt(MediaTime time) const { return convertScale(time, sampleRate_).value; }

void CompositionAudioRenderer::renderUntil(int64_t end, std::vector<float>& out) {
    end = std::min(end, length_);
    const std::vector<CompositionSegment>& segments = track_.segments();
    while (position_ < end && segment_ < segments.size()) {
        const CompositionSegment& segment = segments[segment_];
        const int64_t segmentEnd = sampleAt(segment.targetRange.end());
        // The count may be zero when a segment is so short that both its ends fall on the same
        // sample frame. Nothing is written then, and the segment is passed over below.
        const int64_t count = std::min(end, segmentEnd) - position_;
        if (count > 0) {
            if (!segment.source) {
                out.resize(out.size() + static_cast<size_t>(count * channels_), 0.0f);
            } else {
                // The reader stays open when a call ends inside a segment, and the next call goes
                // on from the same place in the source.
                if (!reader_) {
                    reader_ = std::make_unique<SourceReader>(segment, sampleRate_, channels_);
                }
                reader_->read(count, out);
            }
            position_ += count;
        }
        if (position_ >= segmentEnd) {
            ++segment_;
            // The next segment has its own source and range, so it needs a new reader even if the
            // file is the same.
            reader_.reset();
        }
    }
}

}  // namespace zanvio
