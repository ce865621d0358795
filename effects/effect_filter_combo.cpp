/*
 * Holds one effect graph together with the sources that feed it. Each incoming frame first moves
 * the distortion to the face found for that frame's time, then runs through the group's stages.
 * followFace needs the initial filters to be set beforehand, because it takes the distortion from
 * the front of that list.
 */
#include "effects/effect_filter_combo.h"

#include "base/log.h"
#include "effects/face_following.h"
#include "gpu/picture_sources.h"
#include "media/movie_source.h"

namespace zanvio {

EffectFilterCombo::~EffectFilterCombo() {
    logDebug(formatString("Dealloc Effect %zd with distortion = %zd, filter = %zd", identity(),
              static_cast<ssize_t>(distortion_ ? distortion_->Id : 0), static_cast<ssize_t>(filter_ ? filter_->Id : 0)));
    if (following_) {
        following_->removeFollower();
    }
    if (videoOverlay_) {
        videoOverlay_->cancelProcessing();
    }
    videoOverlay_.reset();
    cachedTextures_.clear();
}

void EffectFilterCombo::cacheTexture(std::shared_ptr<StillPictureSource> picture) {
    // Room for four pictures is reserved on the first call; a fifth still fits, at the cost of a
    // reallocation.
    if (cachedTextures_.capacity() == 0) {
        cachedTextures_.reserve(4);
    }
    cachedTextures_.push_back(std::move(picture));
}

void EffectFilterCombo::followFace(std::shared_ptr<FaceFollowing> following) {
    auto distortion = initialFilters().empty() ? nullptr
                                               : std::dynamic_pointer_cast<CentredDistortion>(initialFilters().front());
    if (!following || !distortion || distortion->followedFeature() == FollowedFeature::none) {
        return;
    }
    // The old following loses its follower before the new one gains it, so each addFollower is
    // matched by one removeFollower, here or in the destructor.
    if (following_) {
        following_->removeFollower();
    }
    following_ = std::move(following);
    following_->addFollower();
    followingDistortion_ = std::move(distortion);
}

void EffectFilterCombo::newFrameReady(MediaTime time, int index) {
    // followFace sets following_ and followingDistortion_ together, so this one test covers both.
    if (following_) {
        const FacePlacement placement = placementFor(followingDistortion_->followedFeature(), following_->featuresFor(time));
        followingDistortion_->placeOnFace(placement);
    }
    FilterGroup::newFrameReady(time, index);
}

}  // namespace zanvio
