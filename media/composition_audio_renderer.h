#pragma once

// Renders one sound track of a composition as interleaved float samples, piece by piece, for a
// mix of the composition's sounds.

#include <cstdint>
#include <memory>
#include <vector>

#include "media/media_composition.h"

namespace zanvio {

class CompositionAudioRenderer {
public:
    // The track is copied; every source is converted to the given rate and channel count.
    CompositionAudioRenderer(const CompositionTrack& track, int sampleRate, int channels);
    ~CompositionAudioRenderer();
    CompositionAudioRenderer(const CompositionAudioRenderer&) = delete;
    CompositionAudioRenderer& operator=(const CompositionAudioRenderer&) = delete;

    // Sample frames from zero to the track's end.
    int64_t length() const { return length_; }

    // Appends the samples from the position up to a sample frame (at most the length) to out,
    // interleaved; silence where the track is empty or its source has ended.
    void renderUntil(int64_t end, std::vector<float>& out);

private:
    class SourceReader;

    int64_t sampleAt(MediaTime time) const;

    CompositionTrack track_;
    int sampleRate_;
    int channels_;
    int64_t length_ = 0;
    int64_t position_ = 0;
    size_t segment_ = 0;
    std::unique_ptr<SourceReader> reader_;  // of the current segment, opened on reaching it
};

}  // namespace zanvio
