#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "audio/audio_buffer.h"
#include "audio/audio_format.h"

namespace zanvio {

// What an offline render call reports, with the platform's numbers.
enum class AudioRenderStatus : int {
    error = -1,
    success = 0,
    insufficientDataFromInputNode = 1,
    cannotDoInCurrentContext = 2,
};

// Fills the first frames frames of a buffer on request: a node's input, or a stage inside a node.
using AudioBlockSource = std::function<AudioRenderStatus(AudioBuffer& buffer, uint32_t frames)>;

// A node of the pull-based engine. The engine prepares every attached node for a format and a
// largest block before rendering; render() then fills blocks on request, pulling from its inputs.
// render() must not allocate or lock: everything it needs is made in prepare().
class AudioNode {
public:
    virtual ~AudioNode() = default;

    // How many nodes may feed this one: 0 for sources, 1 for effects, several for mixers.
    virtual uint32_t maximumInputs() const { return 1; }

    // Sets the node up for blocks of at most maxFrames frames in format.
    virtual void prepare(const AudioFormat& format, uint32_t maxFrames) {
        (void)format;
        (void)maxFrames;
    }

    // Fills the first frames frames of buffer, which has the prepared format.
    virtual AudioRenderStatus render(AudioBuffer& buffer, uint32_t frames) = 0;

protected:
    uint32_t inputCount() const { return static_cast<uint32_t>(inputs_.size()); }
    // Renders input number index into buffer; silence when nothing is connected.
    AudioRenderStatus pullInput(uint32_t index, AudioBuffer& buffer, uint32_t frames);

private:
    friend class AudioEngine;
    std::vector<AudioNode*> inputs_;  // kept by the engine, which owns every attached node
};

// A unit that changes sound frame for frame: it pulls its input into the buffer and works in place.
class AudioEffectNode : public AudioNode {
public:
    AudioRenderStatus render(AudioBuffer& buffer, uint32_t frames) final;

protected:
    virtual void process(AudioBuffer& buffer, uint32_t frames) = 0;
};

// The wet/dry blend every effect unit offers: mix in percent, 0 all dry, 100 all processed.
inline float blendWetDry(float dry, float wet, float mixPercent) {
    return dry + (wet - dry) * (mixPercent * 0.01f);
}

}  // namespace zanvio
