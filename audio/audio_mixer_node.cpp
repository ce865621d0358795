/*
 * Adds up the connected nodes, rendering the first straight into the caller's buffer and each
 * further one into a scratch buffer. prepare allocates that scratch buffer, so it must run before
 * two or more inputs are mixed.
 */
#include "audio/audio_mixer_node.h"

namespace zanvio {

void AudioMixerNode::prepare(const AudioFormat& format, uint32_t maxFrames) {
    input_ = std::make_unique<AudioBuffer>(format, maxFrames);
}

AudioRenderStatus AudioMixerNode::render(AudioBuffer& buffer, uint32_t frames) {
    if (inputCount() == 0) {
        // The buffer may still hold an earlier block, so silence has to be written.
        buffer.silence(frames);
        return AudioRenderStatus::success;
    }
    AudioRenderStatus status = pullInput(0, buffer, frames);
    for (uint32_t index = 1; index < inputCount() && status == AudioRenderStatus::success; ++index) {
        status = pullInput(index, *input_, frames);
        for (uint32_t channel = 0; channel < buffer.format().channelCount; ++channel) {
            float* sum = buffer.channel(channel);
            const float* added = input_->channel(channel);
            for (uint32_t frame = 0; frame < frames; ++frame) {
                // Sums are not limited: 0.8 and 0.7 give 1.5.
                sum[frame] += added[frame];
            }
        }
    }
    return status;
}

}  // namespace zanvio
