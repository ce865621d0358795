#include "effects/effect_filter_combo.h"

#include "base/log.h"
#include "gpu/picture_sources.h"
#include "media/movie_source.h"

namespace zanvio {

EffectFilterCombo::~EffectFilterCombo() {
    logFormat("Dealloc Effect %zd with distortion = %zd, filter = %zd", identity(),
              static_cast<ssize_t>(distortion_ ? distortion_->Id : 0), static_cast<ssize_t>(filter_ ? filter_->Id : 0));
    if (videoOverlay_) {
        videoOverlay_->cancelProcessing();
    }
    videoOverlay_.reset();
    cachedTextures_.clear();
}

void EffectFilterCombo::cacheTexture(std::shared_ptr<StillPictureSource> picture) {
    if (cachedTextures_.capacity() == 0) {
        cachedTextures_.reserve(4);
    }
    cachedTextures_.push_back(std::move(picture));
}

}  // namespace zanvio
