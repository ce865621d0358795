#pragma once

#include <memory>

#include "audio/audio_node.h"

namespace zanvio {

// Sums every node connected to it at unit gain.
class AudioMixerNode final : public AudioNode {
public:
    uint32_t maximumInputs() const override { return UINT32_MAX; }
    void prepare(const AudioFormat& format, uint32_t maxFrames) override;
    AudioRenderStatus render(AudioBuffer& buffer, uint32_t frames) override;

private:
    std::unique_ptr<AudioBuffer> input_;
};

// The end of the graph: what reaches it is what the engine renders.
class AudioOutputNode final : public AudioNode {
public:
    AudioRenderStatus render(AudioBuffer& buffer, uint32_t frames) override { return pullInput(0, buffer, frames); }
};

}  // namespace zanvio
