#pragma once

// How a composition's pictures become frames: instructions naming the source track of each time
// range, and optionally a layer tree drawn over them, whose layers fade by opacity animations.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/geometry.h"
#include "base/media_time.h"
#include "base/media_time_range.h"
#include "media/picture_file.h"

namespace zanvio {

// What an animation leaves outside its active time: before it begins (backwards), after it ends
// (forwards), both, or neither.
enum class AnimationFillMode { removed, forwards, backwards, both };

// A linear change of a layer's opacity. Times are seconds on the composition's time line.
struct OpacityAnimation {
    double fromValue = 0.0;
    double toValue = 1.0;
    double beginTime = 0.0;
    double duration = 0.25;
    bool removedOnCompletion = true;
    AnimationFillMode fillMode = AnimationFillMode::removed;

    // The opacity the animation sets at a time, or nothing when it has no effect then.
    std::optional<double> valueAt(double seconds) const;
};

// A rectangle in pixels of the render size, origin at the top-left corner.
struct LayerFrame {
    double x = 0.0;
    double y = 0.0;
    double width = 0.0;
    double height = 0.0;
};

// One layer of the tree. Its picture is its still contents, stretched over its frame, or, for
// the tree's video layer, the composed video frame. Sublayers are drawn after (over) their parent,
// in order, and take on its opacity.
class Layer {
public:
    static std::shared_ptr<Layer> make(LayerFrame frame = {}) {
        auto layer = std::make_shared<Layer>();
        layer->frame = frame;
        return layer;
    }

    LayerFrame frame;
    double opacity = 1.0;
    std::shared_ptr<const RgbaImage> contents;

    void addSublayer(std::shared_ptr<Layer> sublayer) { sublayers_.push_back(std::move(sublayer)); }
    const std::vector<std::shared_ptr<Layer>>& sublayers() const { return sublayers_; }

    // An animation under a key replaces the one already there; with several keys the one added
    // last wins where they overlap.
    void addAnimation(const OpacityAnimation& animation, const std::string& key);
    void removeAnimation(const std::string& key);
    const OpacityAnimation* animation(const std::string& key) const;

    // The opacity shown at a time: the model opacity as the animations change it.
    double presentationOpacity(double seconds) const;

private:
    friend struct VideoComposition;  // copies trees

    std::vector<std::shared_ptr<Layer>> sublayers_;
    std::vector<std::pair<std::string, OpacityAnimation>> animations_;  // in the order added
};

// The layer tree around the video: videoLayer must lie inside parentLayer's tree.
struct AnimationTool {
    std::shared_ptr<Layer> videoLayer;
    std::shared_ptr<Layer> parentLayer;
};

struct LayerInstruction {
    int32_t trackID = 0;  // the composition track whose picture is shown
};

struct VideoCompositionInstruction {
    MediaTimeRange timeRange;
    // Front to back; the first whose track has a picture at a time is shown.
    std::vector<LayerInstruction> layerInstructions;
};

struct VideoComposition {
    MediaTime frameDuration{1, 30};
    ImageSize renderSize;
    // Together they must cover the composition from zero to its end without gaps.
    std::vector<VideoCompositionInstruction> instructions;
    std::optional<AnimationTool> animationTool;

    // A copy with its own layer tree, so the caller's layers may change while it is rendered.
    VideoComposition deepCopy() const;

private:
    static std::shared_ptr<Layer> copyTree(const Layer& layer, const Layer* videoLayer,
                                           std::shared_ptr<Layer>& videoCopy);
};

}  // namespace zanvio
