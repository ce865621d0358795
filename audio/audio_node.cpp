/*
 * Moves blocks through the node graph: an effect pulls its input into the caller's buffer, then
 * processes it in place.
 */
#include "audio/audio_node.h"

namespace zanvio {

AudioRenderStatus AudioNode::pullInput(uint32_t index, AudioBuffer& buffer, uint32_t frames) {
    if (index >= inputs_.size() || !inputs_[index]) {
        buffer.silence(frames);
        return AudioRenderStatus::success;
    }
    return inputs_[index]->render(buffer, frames);
}

AudioRenderStatus AudioEffectNode::render(AudioBuffer& buffer, uint32_t frames) {
    const AudioRenderStatus status = pullInput(0, buffer, frames);
    // After a failed pull, process() is skipped and the status goes up unchanged.
    if (status == AudioRenderStatus::success) {
        process(buffer, frames);
    }
    return status;
}

}  // namespace zanvio
