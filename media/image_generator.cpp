/*
 * Turns a time on an asset's time line into one decoded picture, opening a new decoder for each
 * call, so calls share no decoding state.
 */
#include "media/image_generator.h"

#include "media/ffmpeg.h"
#include "media/movie_decoder.h"

namespace zanvio {

RgbaImage ImageGenerator::copyImage(MediaTime time) const {
    const AssetTrack* track = asset_->firstTrack(MediaType::video);
    if (!track) {
        throw ffmpeg::MediaError(asset_->isReadable() ? asset_->url().filename().string() + " holds no picture"
                                                      : asset_->loadError());
    }
    if (time.value < 0 || time.timescale <= 0) {
        throw ffmpeg::MediaError("no picture before the start of " + asset_->url().filename().string());
    }
    MovieDecoder decoder(asset_->url());
    // The track's start is taken off: asset time 2 s in a track starting at 0.5 s asks for 1.5 s.
    decoder.decodeFrameAt(time.seconds() - track->timeRange.start.seconds(), false);
    return decoder.picture();
}

}  // namespace zanvio
