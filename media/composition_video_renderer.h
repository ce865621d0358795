#pragma once

// Renders the pictures of a composition frame by frame: the source frames its video tracks show,
// drawn through the layer tree of a video composition when there is one.

#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "media/media_composition.h"
#include "media/movie_decoder.h"
#include "media/video_composition.h"

namespace zanvio {

// Reads one source track forward in time, converting only the frames that are shown.
class SourceFrameCursor {
public:
    explicit SourceFrameCursor(const std::filesystem::path& file) : decoder_(file) {}
    // The frame shown at a time of the source (the last one starting at or before it; the first
    // frame before the first, the last after the end).
    const RgbaImage& frameAt(double seconds);

private:
    MovieDecoder decoder_;
    RgbaImage current_;
    double currentTime_ = 0.0;
    bool hasCurrent_ = false;
    bool pending_ = false;  // the decoder holds a frame later than current_, not yet converted
    bool ended_ = false;
};

class CompositionVideoRenderer {
public:
    // Both are copied: the caller may go on changing its own after this. Throws
    // MediaError when the video composition cannot be rendered (no size or frame
    // duration, instructions that leave time uncovered or name a track the composition lacks).
    CompositionVideoRenderer(const MediaComposition& composition, const std::optional<VideoComposition>& video);

    // Whether there is any picture to render.
    bool hasVideo() const { return hasVideo_; }
    // The size of the frames, each side rounded up to even for the encoder.
    ImageSize frameSize() const { return frameSize_; }
    MediaTime frameDuration() const { return frameDuration_; }
    // Frames from zero until the composition's end.
    int64_t frameCount() const { return frameCount_; }
    MediaTime frameTime(int64_t index) const { return {frameDuration_.value * index, frameDuration_.timescale}; }

    const RgbaImage& renderFrame(int64_t index);

private:
    struct FlatLayer {
        Layer state;                  // frame, opacity, contents and animations at the start
        std::vector<size_t> parents;  // indices of the ancestors, outermost first
        bool isVideo = false;
        bool opaqueContents = false;
    };

    void flatten(const std::shared_ptr<Layer>& layer, std::vector<size_t> parents, const Layer* videoLayer);
    void validateInstructions(MediaTime duration) const;
    bool coversCanvas(const LayerFrame& frame) const;
    // The source picture at a time, or nullptr for empty time.
    const RgbaImage* trackPicture(MediaTime time);
    const RgbaImage* trackPicture(const CompositionTrack& track, MediaTime time);

    MediaComposition composition_;
    std::optional<VideoComposition> video_;
    std::vector<FlatLayer> layers_;
    std::map<std::pair<std::filesystem::path, int>, std::unique_ptr<SourceFrameCursor>> cursors_;
    bool hasVideo_ = false;
    ImageSize renderSize_;
    ImageSize frameSize_;
    MediaTime frameDuration_{1, 30};
    int64_t frameCount_ = 0;
    RgbaImage canvas_;
    std::vector<double> opacities_;
};

}  // namespace zanvio
