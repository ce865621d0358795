#pragma once

// Renders several sound tracks of a composition as one, the way a listener hears them together:
// every track converted to one rate and channel count and summed, piece by piece, in the order an
// encoder or a sound card takes them.

#include <cstdint>
#include <memory>
#include <vector>

#include "media/composition_audio_renderer.h"
#include "media/media_composition.h"

namespace zanvio {

// What the mix's rate and channels follow: the sources (the highest rate and the most channels,
// at most two, among them, so a lone sound passes through unconverted), or what every listener
// plays alike (two channels at 44.1 kHz, or 48 kHz for a source above 44.1).
enum class MixLayout { asSources, stereoAtStandardRate };

class CompositionAudioMix {
public:
    // Tracks without segments add nothing.
    explicit CompositionAudioMix(const std::vector<const CompositionTrack*>& tracks,
                                 MixLayout layout = MixLayout::asSources);

    bool empty() const { return tracks_.empty(); }
    int sampleRate() const { return sampleRate_; }
    int channelCount() const { return channels_; }
    // Sample frames up to the end of the longest track.
    int64_t length() const { return length_; }
    int64_t position() const { return position_; }

    // Appends the mixed samples from the position up to a sample frame (at most the length) to
    // out, interleaved. A sum beyond full scale is held at it rather than wrapping in a decoder.
    void renderUntil(int64_t end, std::vector<float>& out);

private:
    std::vector<std::unique_ptr<CompositionAudioRenderer>> tracks_;
    std::vector<float> trackSamples_;
    int sampleRate_ = 44100;
    int channels_ = 1;
    int64_t length_ = 0;
    int64_t position_ = 0;
};

}  // namespace zanvio
