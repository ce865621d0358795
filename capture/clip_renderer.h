#pragma once

#include <filesystem>
#include <memory>

#include "effects/catalogue_records.h"
#include "effects/selection_lists.h"

namespace zanvio {

class FaceFollowing;
class FaceTracker;
struct VoicePreset;

// Makes a funny clip of an existing upright video, offline: every frame goes through the effect
// graph of the chosen distortion and colour filter (its overlay movie showing its frame of that
// moment), the video's sound is kept or rendered through the chosen voice, and the colour filter's
// sound, when it has one, is mixed in up to the video's end, as in a finished movie. There is no
// end card. Without a distortion, a colour filter whose stages all work on decoded frames
// (FrameColourChain) gives the same pictures without the GPU.
class ClipRenderer {
public:
    // The selection's distortion and colour filter are required; without a voice the clip keeps
    // the video's own sound. Throws std::invalid_argument for a selection it cannot render.
    explicit ClipRenderer(const EffectSelection& selection);

    // Places the distortion of every frame on the face the tracker finds in that frame (or, when
    // it is slow to answer, in one just before it).
    void followFace(std::shared_ptr<FaceTracker> tracker);

    // Writes the clip to output (H.264 and AAC, by its extension), which appears only once all of
    // it is written. Throws MediaError naming what failed: a video that cannot be read or has no
    // picture that decodes, a voice for a video without sound, a colour filter sound without
    // sound, an output that cannot be written.
    void render(const std::filesystem::path& input, const std::filesystem::path& output) const;

private:
    std::shared_ptr<Distortion> distortion_;
    std::shared_ptr<FilterWrapper> filter_;
    const VoicePreset* voice_ = nullptr;
    std::shared_ptr<FaceFollowing> faceFollowing_;
};

}  // namespace zanvio
