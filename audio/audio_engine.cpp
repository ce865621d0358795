/*
 * Keeps a graph of nodes and renders it by asking the output node for a block, which pulls from
 * the nodes feeding it. Callers attach nodes, connect them, enable manual rendering and start the
 * engine before calling renderOffline. Links are held twice, as input pointers inside the nodes
 * and as connection records with their formats, and both must change together. Connections and the
 * rendering mode can change only while the engine is stopped.
 */
#include "audio/audio_engine.h"

#include <algorithm>
#include <string>

#if defined(__SSE__)
#include <xmmintrin.h>
#endif

namespace zanvio {
namespace {

// Reverb and echo tails decay into denormal numbers, which are many times slower to compute
// than normal ones; flushing them to zero while rendering is inaudible.
class FlushDenormals {
public:
#if defined(__SSE__)
    // The control register belongs to the calling thread, so the destructor puts back the caller's
    // own floating-point settings.
    FlushDenormals() : saved_(_mm_getcsr()) { _mm_setcsr(saved_ | kFlushToZero | kDenormalsAreZero); }
    ~FlushDenormals() { _mm_setcsr(saved_); }

private:
    static constexpr unsigned kFlushToZero = 0x8000;
    static constexpr unsigned kDenormalsAreZero = 0x0040;
    unsigned saved_;
#endif
};

class RenderingFlag {
public:
    explicit RenderingFlag(bool& flag) : flag_(flag) { flag_ = true; }
    // Runs even when a node throws; otherwise the flag would stay set and later renders would be
    // turned away as nested.
    ~RenderingFlag() { flag_ = false; }
    RenderingFlag(const RenderingFlag&) = delete;
    RenderingFlag& operator=(const RenderingFlag&) = delete;

private:
    bool& flag_;
};

std::string describe(const AudioFormat& format) {
    return std::to_string(format.channelCount) + " channel(s) at " +
           std::to_string(static_cast<long long>(format.sampleRate)) + " Hz";
}

}  // namespace

AudioEngine::AudioEngine() : output_(std::make_shared<AudioOutputNode>()) {
    nodes_.push_back(output_);
}

AudioEngine::~AudioEngine() = default;

bool AudioEngine::isAttached(const AudioNode& node) const {
    return std::any_of(nodes_.begin(), nodes_.end(), [&](const auto& attached) { return attached.get() == &node; });
}

void AudioEngine::attach(std::shared_ptr<AudioNode> node) {
    if (!node) {
        throw AudioEngineError("cannot attach an empty node");
    }
    // Attaching a node twice does nothing, so start prepares it once.
    if (!isAttached(*node)) {
        nodes_.push_back(std::move(node));
    }
}

// Searches upstream from node, depth first. It ends because connect refuses loops, and a node
// counts as feeding itself, so connecting one to itself is refused too.
bool AudioEngine::feeds(const AudioNode& upstream, const AudioNode& node) const {
    if (&upstream == &node) {
        return true;
    }
    return std::any_of(node.inputs_.begin(), node.inputs_.end(),
                       [&](const AudioNode* input) { return input && feeds(upstream, *input); });
}

void AudioEngine::disconnectOutput(AudioNode& source) {
    for (auto& node : nodes_) {
        // Clearing the source from every node leaves it at most one destination, so it is not
        // rendered twice for one block.
        std::erase(node->inputs_, &source);
    }
    std::erase_if(connections_, [&](const Connection& connection) { return connection.source == &source; });
}

void AudioEngine::connect(AudioNode& source, AudioNode& destination, std::optional<AudioFormat> format) {
    // The checks all come before the first change, so a refused connection leaves the existing
    // links as they were.
    if (!isAttached(source) || !isAttached(destination)) {
        throw AudioEngineError("cannot connect a node that is not attached to the engine");
    }
    if (running_) {
        throw AudioEngineError("cannot connect nodes while the engine runs");
    }
    if (destination.maximumInputs() == 0) {
        throw AudioEngineError("the destination node takes no input");
    }
    // If A already feeds B, connecting B to A finds A upstream of B and throws. Without this, a
    // render would recurse without end.
    if (feeds(destination, source)) {
        throw AudioEngineError("the connection would make a loop");
    }
    // Must come before the inputs are counted: reconnecting a source to the same destination then
    // frees its own place first.
    disconnectOutput(source);
    if (destination.inputs_.size() >= destination.maximumInputs()) {
        AudioNode* previous = destination.inputs_.front();
        std::erase_if(connections_, [&](const Connection& connection) {
            return connection.source == previous && connection.destination == &destination;
        });
        destination.inputs_.clear();
    }
    destination.inputs_.push_back(&source);
    connections_.push_back(Connection{&source, &destination, format});
}

AudioMixerNode& AudioEngine::mainMixerNode() {
    if (!mainMixer_) {
        mainMixer_ = std::make_shared<AudioMixerNode>();
        attach(mainMixer_);
        // With no format given, start has nothing to compare for this link.
        connect(*mainMixer_, *output_, std::nullopt);
    }
    return *mainMixer_;
}

void AudioEngine::enableManualRenderingMode(const AudioFormat& format, uint32_t maximumFrameCount) {
    if (running_) {
        throw AudioEngineError("cannot change the rendering mode while the engine runs");
    }
    if (!format.isValid() || maximumFrameCount == 0) {
        throw AudioEngineError("cannot render " + describe(format) + " in blocks of " +
                               std::to_string(maximumFrameCount) + " frames");
    }
    renderingFormat_ = format;
    maximumFrameCount_ = maximumFrameCount;
    sampleTime_ = 0;
}

void AudioEngine::start() {
    if (running_) {
        return;
    }
    if (maximumFrameCount_ == 0) {
        throw AudioEngineError("the engine renders only offline: enable manual rendering first");
    }
    for (const Connection& connection : connections_) {
        // Formats are compared, not converted, and before any node is prepared: a 44100 Hz
        // connection in a 48000 Hz render throws here.
        if (connection.format && *connection.format != renderingFormat_) {
            throw AudioEngineError("a connection carries " + describe(*connection.format) + " but the engine renders " +
                                   describe(renderingFormat_));
        }
    }
    for (const auto& node : nodes_) {
        node->prepare(renderingFormat_, maximumFrameCount_);
    }
    // Set last, so the engine stays stopped if a node throws while preparing.
    running_ = true;
}

AudioRenderStatus AudioEngine::renderOffline(uint32_t frames, AudioBuffer& buffer) {
    // Size and format mistakes throw even when the engine is stopped, since they are tested before
    // the status returns below.
    if (frames > maximumFrameCount_ || frames > buffer.frameCapacity()) {
        throw AudioEngineError("cannot render " + std::to_string(frames) + " frames at once");
    }
    if (buffer.format() != renderingFormat_) {
        throw AudioEngineError("the buffer holds " + describe(buffer.format()) + " but the engine renders " +
                               describe(renderingFormat_));
    }
    // A node that calls back into this engine during its own render gets a status here instead of
    // starting a nested pull.
    if (rendering_) {
        return AudioRenderStatus::cannotDoInCurrentContext;
    }
    if (!running_) {
        return AudioRenderStatus::error;
    }
    const RenderingFlag renderingNow(rendering_);
    const FlushDenormals flushDenormals;
    // The buffer claims no valid frames until the render succeeds, so a failure or an exception
    // leaves it empty. Nodes have to go by the frames argument, not the buffer's length.
    buffer.setFrameLength(0);
    const AudioRenderStatus status = output_->render(buffer, frames);
    if (status == AudioRenderStatus::success) {
        buffer.setFrameLength(frames);
        sampleTime_ += frames;
    }
    return status;
}

}  // namespace zanvio
