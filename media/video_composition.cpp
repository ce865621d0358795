/*
 * Works out a layer's opacity at a given time and clones a composition together with its layer
 * tree. Animations are kept in the order added, and presentationOpacity() lets each one in effect
 * override those before it. deepCopy() duplicates the layers through copyTree() and points the
 * tool at the copied video layer, while the still pictures, which are const, stay shared.
 */
#include "media/video_composition.h"

#include <algorithm>

namespace zanvio {

std::optional<double> OpacityAnimation::valueAt(double seconds) const {
    const bool holdsBefore = fillMode == AnimationFillMode::backwards || fillMode == AnimationFillMode::both;
    const bool holdsAfter = fillMode == AnimationFillMode::forwards || fillMode == AnimationFillMode::both;
    if (seconds < beginTime) {
        return holdsBefore ? std::optional(fromValue) : std::nullopt;
    }
    // A negative duration counts as zero. The end then equals the beginning, so the branch below
    // returns before the division by duration.
    const double end = beginTime + std::max(duration, 0.0);
    if (seconds >= end) {
        return !removedOnCompletion && holdsAfter ? std::optional(toValue) : std::nullopt;
    }
    // From 0 to 1, beginning at 2 and lasting 0.5, time 2.25 gives 0.5.
    return fromValue + (toValue - fromValue) * (seconds - beginTime) / duration;
}

void Layer::addAnimation(const OpacityAnimation& animation, const std::string& key) {
    // Removing first moves a reused key to the end, where it wins overlaps.
    removeAnimation(key);
    animations_.emplace_back(key, animation);
}

void Layer::removeAnimation(const std::string& key) {
    std::erase_if(animations_, [&](const auto& entry) { return entry.first == key; });
}

const OpacityAnimation* Layer::animation(const std::string& key) const {
    for (const auto& [name, animation] : animations_) {
        if (name == key) {
            // Points into the vector, so adding or removing an animation can invalidate it.
            return &animation;
        }
    }
    return nullptr;
}

std::shared_ptr<Layer> VideoComposition::copyTree(const Layer& layer, const Layer* videoLayer,
                                                  std::shared_ptr<Layer>& videoCopy) {
    auto copy = std::make_shared<Layer>(layer);
    // The member-wise copy still points at the original's sublayers; they are dropped here and
    // cloned one by one.
    copy->sublayers_.clear();
    for (const std::shared_ptr<Layer>& sublayer : layer.sublayers()) {
        if (sublayer) {
            copy->addSublayer(copyTree(*sublayer, videoLayer, videoCopy));
        }
    }
    // The video layer is recognised by address, at whatever depth it lies.
    if (&layer == videoLayer) {
        videoCopy = copy;
    }
    return copy;
}

VideoComposition VideoComposition::deepCopy() const {
    VideoComposition copy = *this;
    if (animationTool && animationTool->parentLayer) {
        std::shared_ptr<Layer> videoCopy;
        copy.animationTool->parentLayer =
            copyTree(*animationTool->parentLayer, animationTool->videoLayer.get(), videoCopy);
        // A video layer outside the tree stays as given; the renderer refuses it.
        if (videoCopy) {
            copy.animationTool->videoLayer = videoCopy;
        }
    }
    return copy;
}

double Layer::presentationOpacity(double seconds) const {
    double value = opacity;
    for (const auto& entry : animations_) {
        if (const std::optional<double> animated = entry.second.valueAt(seconds)) {
            value = *animated;
        }
    }
    return std::clamp(value, 0.0, 1.0);
}

}  // namespace zanvio
