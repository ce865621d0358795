#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

#include "audio/audio_buffer.h"
#include "audio/audio_mixer_node.h"
#include "audio/audio_node.h"

namespace zanvio {

// A misuse of the engine or a node it cannot prepare; what() says which.
class AudioEngineError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A graph of attached nodes ending in the output node, rendered offline on request: each call
// pulls one block through the graph, so the whole render runs on the calling thread as fast as
// the units allow.
class AudioEngine {
public:
    AudioEngine();
    ~AudioEngine();
    AudioEngine(const AudioEngine&) = delete;
    AudioEngine& operator=(const AudioEngine&) = delete;

    // The engine keeps attached nodes alive; nodes must be attached before they are connected.
    void attach(std::shared_ptr<AudioNode> node);
    // Feeds source into destination; a single-input destination drops its previous source, and
    // source leaves any destination it fed before. Without a format the connection takes the
    // rendering format.
    void connect(AudioNode& source, AudioNode& destination, std::optional<AudioFormat> format);

    // Created, attached and connected to the output node on first use.
    AudioMixerNode& mainMixerNode();
    AudioOutputNode& outputNode() { return *output_; }

    // Throws AudioEngineError while running or for an invalid format or a zero frame count.
    void enableManualRenderingMode(const AudioFormat& format, uint32_t maximumFrameCount);
    const AudioFormat& manualRenderingFormat() const { return renderingFormat_; }
    uint32_t manualRenderingMaximumFrameCount() const { return maximumFrameCount_; }
    // Frames rendered since manual rendering was enabled.
    int64_t manualRenderingSampleTime() const { return sampleTime_; }

    // Prepares every node. Throws AudioEngineError without manual rendering, or when a
    // connection's format differs from the rendering format.
    void start();
    void stop() { running_ = false; }
    bool isRunning() const { return running_; }

    // Renders frames frames into buffer: error while the engine is stopped or a node fails,
    // cannot-do-in-current-context when called from inside a render. Throws AudioEngineError for
    // more frames than the maximum or the buffer holds, or a buffer of another format; whatever
    // a node throws passes through. The sample time moves only on success.
    AudioRenderStatus renderOffline(uint32_t frames, AudioBuffer& buffer);

private:
    struct Connection {
        AudioNode* source;
        AudioNode* destination;
        std::optional<AudioFormat> format;
    };

    bool isAttached(const AudioNode& node) const;
    bool feeds(const AudioNode& upstream, const AudioNode& node) const;
    void disconnectOutput(AudioNode& source);

    std::vector<std::shared_ptr<AudioNode>> nodes_;
    std::vector<Connection> connections_;
    std::shared_ptr<AudioOutputNode> output_;
    std::shared_ptr<AudioMixerNode> mainMixer_;
    AudioFormat renderingFormat_;
    uint32_t maximumFrameCount_ = 0;
    int64_t sampleTime_ = 0;
    bool running_ = false;
    bool rendering_ = false;
};

}  // namespace zanvio
