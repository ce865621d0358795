#pragma once

// Renders one sound track of a composition as interleaved float samples, piece by piece, in the
// order an encoder takes them.

#include <cstdint>
#include <memory>
#include <vector>

#include "media/media_composition.h"

namespace zanvio {

class CompositionAudioRenderer {
public:
    // The track is copied. The output takes the rate and channel count (at most two) of the
    // track's first source, so a lone sound passes through without being resampled.
    explicit CompositionAudioRenderer(const CompositionTrack& track);
    ~CompositionAudioRenderer();
    CompositionAudioRenderer(const CompositionAudioRenderer&) = delete;
    CompositionAudioRenderer& operator=(const CompositionAudioRenderer&) = delete;

    int sampleRate() const { return sampleRate_; }
    int channelCount() const { return channels_; }
    // Sample frames from zero to the track's end.
    int64_t length() const { return length_; }
    int64_t position() const { return position_; }

    // Appends the samples from the position up to a sample frame (at most the length) to out,
    // interleaved; silence where the track is empty or its source has ended.
    void renderUntil(int64_t end, std::vector<float>& out);

private:
    class SourceReader;

    int64_t sampleAt(MediaTime time) const;

    CompositionTrack track_;
    int sampleRate_ = 44100;
    int channels_ = 1;
    int64_t length_ = 0;
    int64_t position_ = 0;
    size_t segment_ = 0;
    std::unique_ptr<SourceReader> reader_;  // of the current segment, opened on reaching it
};

}  // namespace zanvio
