#pragma once

// Still pictures of an asset's video, as decoded: the track's display transform is not applied.

#include <memory>

#include "media/media_asset.h"
#include "media/picture_file.h"

namespace zanvio {

class ImageGenerator {
public:
    explicit ImageGenerator(std::shared_ptr<const MediaAsset> asset) : asset_(std::move(asset)) {}

    // The frame shown at a time of the asset: the last one starting at or before it, the last
    // frame for any time from the end of the video on. Throws MediaError with the reason
    // when the asset holds no picture or the time is negative.
    RgbaImage copyImage(MediaTime time) const;

private:
    std::shared_ptr<const MediaAsset> asset_;
};

}  // namespace zanvio
