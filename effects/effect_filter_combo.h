#pragma once

#include <sys/types.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "effects/catalogue_records.h"
#include "gpu/filter_group.h"

namespace zanvio {

class CentredDistortion;
class FaceFollowing;
class MovieSource;
class StillPictureSource;

// One effect graph: the distortion and the colour stages of a filter, connected like one filter.
// Keeps alive the still pictures and the overlay movie that feed its blends, which nothing else
// holds. Letting it go cancels the movie before anything is released.
class EffectFilterCombo : public FilterGroup {
public:
    EffectFilterCombo() = default;
    ~EffectFilterCombo() override;
    EffectFilterCombo(const EffectFilterCombo&) = delete;
    EffectFilterCombo& operator=(const EffectFilterCombo&) = delete;

    void cacheTexture(std::shared_ptr<StillPictureSource> picture);
    const std::vector<std::shared_ptr<StillPictureSource>>& cachedTextures() const { return cachedTextures_; }

    const std::shared_ptr<MovieSource>& videoOverlay() const { return videoOverlay_; }
    void setVideoOverlay(std::shared_ptr<MovieSource> movie) { videoOverlay_ = std::move(movie); }
    const std::shared_ptr<Distortion>& distortion() const { return distortion_; }
    void setDistortion(std::shared_ptr<Distortion> distortion) { distortion_ = std::move(distortion); }
    const std::shared_ptr<FilterWrapper>& filter() const { return filter_; }
    void setFilter(std::shared_ptr<FilterWrapper> filter) { filter_ = std::move(filter); }

    // From now on each camera frame, before it is drawn, places the distortion on the face the
    // following reports for it. Nothing is kept when the distortion follows no feature.
    void followFace(std::shared_ptr<FaceFollowing> following);
    // The distortion instance that follows the face; nothing when the graph follows none.
    const std::shared_ptr<CentredDistortion>& followingDistortion() const { return followingDistortion_; }

    void newFrameReady(MediaTime time, int index) override;

    // The number that names this effect in the console lines.
    ssize_t identity() const { return static_cast<ssize_t>(reinterpret_cast<intptr_t>(this)); }

private:
    std::vector<std::shared_ptr<StillPictureSource>> cachedTextures_;
    std::shared_ptr<MovieSource> videoOverlay_;
    std::shared_ptr<Distortion> distortion_;
    std::shared_ptr<FilterWrapper> filter_;
    std::shared_ptr<FaceFollowing> following_;
    std::shared_ptr<CentredDistortion> followingDistortion_;
};

}  // namespace zanvio
