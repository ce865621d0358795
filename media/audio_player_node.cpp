/*
 * Feeds an audio graph from a scheduled file reader and fills the rest of each block with silence.
 */
#include "media/audio_player_node.h"

#include <algorithm>

namespace zanvio {

void AudioPlayerNode::scheduleFile(std::shared_ptr<AudioFileReader> file) {
    file_ = std::move(file);
}

void AudioPlayerNode::stop() {
    playing_ = false;
    file_.reset();
}

AudioRenderStatus AudioPlayerNode::render(AudioBuffer& buffer, uint32_t frames) {
    uint32_t read = 0;
    if (playing_ && file_) {
        read = file_->read(buffer.channels(), frames);
    }
    // A read of 300 frames out of 512 zeroes 300 to 511; with nothing playing, read is 0 and the
    // whole block is zeroed.
    for (uint32_t channel = 0; channel < buffer.format().channelCount; ++channel) {
        std::fill(buffer.channel(channel) + read, buffer.channel(channel) + frames, 0.0f);
    }
    return AudioRenderStatus::success;
}

}  // namespace zanvio
