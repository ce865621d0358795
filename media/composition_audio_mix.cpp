/*
 * Sums the sound of several composition tracks into one interleaved float stream. The constructor
 * settles a common rate and channel count first, because each track's renderer is built to convert
 * to them. renderUntil() then moves all the renderers forward together to the same end frame, so
 * they stay in step with the mix's position.
 */
#include "media/composition_audio_mix.h"

#include <algorithm>

namespace zanvio {

CompositionAudioMix::CompositionAudioMix(const std::vector<const CompositionTrack*>& tracks, MixLayout layout) {
    std::vector<const CompositionTrack*> sounding;
    int rate = 0;
    int channels = 0;
    for (const CompositionTrack* track : tracks) {
        if (track->segments().empty()) {
            continue;
        }
        sounding.push_back(track);
        for (const CompositionSegment& segment : track->segments()) {
            if (segment.source && segment.source->sampleRate > 0 && segment.source->channelCount > 0) {
                rate = std::max(rate, segment.source->sampleRate);
                channels = std::max(channels, std::min(segment.source->channelCount, 2));
            }
        }
    }
    // If no segment has a usable source, the default rate and channel count stay.
    if (rate > 0) {
        sampleRate_ = rate;
        channels_ = channels;
    }
    if (layout == MixLayout::stereoAtStandardRate) {
        // A 96000 Hz source gives 48000 here, and a 22050 Hz one gives 44100.
        sampleRate_ = sampleRate_ > 44100 ? 48000 : 44100;
        channels_ = 2;
    }
    for (const CompositionTrack* track : sounding) {
        tracks_.push_back(std::make_unique<CompositionAudioRenderer>(*track, sampleRate_, channels_));
        length_ = std::max(length_, tracks_.back()->length());
    }
}

void CompositionAudioMix::renderUntil(int64_t end, std::vector<float>& out) {
    end = std::min(end, length_);
    if (end <= position_) {
        return;
    }
    const size_t offset = out.size();
    const auto count = static_cast<size_t>((end - position_) * channels_);
    out.resize(offset + count, 0.0f);
    for (const auto& track : tracks_) {
        // The renderer appends, so the previous track's samples must go first.
        trackSamples_.clear();
        track->renderUntil(end, trackSamples_);
        // A shorter track has ended: it adds silence from there on.
        const size_t available = std::min(count, trackSamples_.size());
        for (size_t i = 0; i < available; ++i) {
            out[offset + i] += trackSamples_[i];
        }
    }
    // Clamped only after the last track is added: 0.8 + 0.7 - 0.6 gives 0.9, where clamping on the
    // way would give 0.4.
    for (size_t i = offset; i < out.size(); ++i) {
        out[i] = std::clamp(out[i], -1.0f, 1.0f);
    }
    position_ = end;
}

}  // namespace zanvio
