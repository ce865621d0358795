#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "audio/audio_engine.h"
#include "media/audio_file_reader.h"
#include "media/audio_file_writer.h"
#include "media/audio_player_node.h"
#include "voice/voice_presets.h"

namespace zanvio {

// The largest block one render call asks for.
constexpr uint32_t kVoiceRenderMaximumFrames = 4096;
// The source rates the units are built for, from telephone sound to the fastest studio rate.
constexpr int kLowestVoiceSampleRate = 8000;
constexpr int kHighestVoiceSampleRate = 384000;
// Render calls in a row that may leave the sample time unmoved before the loop gives up.
constexpr int kVoiceRenderStallLimit = 3;

struct VoiceRenderResult {
    int64_t framesRendered = 0;
    int failures = 0;          // calls or writes that failed
    std::string firstFailure;  // why the first one failed, in plain words

    // Why the render did not give all of a sound of length frames; nothing when it did.
    std::optional<std::string> whyIncomplete(int64_t length) const;
};

// Renders the engine until its sample time reaches length, each call asking for at most the
// engine's maximum frame count and the last one for exactly what remains, and writes every
// rendered block to output when there is one. Failures are logged with the system's fixed
// texts and the loop goes on, unless the sample time stops moving or the output refuses a block.
VoiceRenderResult renderOfflineLoop(AudioEngine& engine, int64_t length, AudioFileWriter* output);

// One source played through one voice in an offline engine. Set-up failures are logged and
// leave an engine that renders nothing, as the render loop then reports.
class VoiceRender {
public:
    // Throws std::invalid_argument, naming the file, for a source rate outside the units' range.
    VoiceRender(const VoicePreset& preset, std::shared_ptr<AudioFileReader> source);

    // Renders the source's length, then stops the player and the engine.
    VoiceRenderResult renderInto(AudioFileWriter* output);

private:
    std::shared_ptr<AudioFileReader> source_;
    AudioEngine engine_;
    std::shared_ptr<AudioPlayerNode> player_;
};

}  // namespace zanvio
