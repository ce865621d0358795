#pragma once

#include <memory>

#include "audio/audio_engine.h"
#include "media/audio_player_node.h"
#include "voice/voice_presets.h"

namespace zanvio {

// Attaches the player, then creates, configures and attaches the voice's units (time-pitch,
// reverb, delay, distortion: those it has, presets before explicit values) and connects the
// player through them, in signal order, to the main mixer (or the output node), every
// connection in format.
void assembleVoiceChain(AudioEngine& engine, const std::shared_ptr<AudioPlayerNode>& player,
                        const VoicePreset& preset, const AudioFormat& format);

}  // namespace zanvio
