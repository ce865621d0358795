#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "audio/audio_distortion.h"
#include "audio/audio_reverb.h"

namespace zanvio {

// The units a voice can have, in the order they are created and attached.
enum class VoiceUnit { timePitch, reverb, delay, distortion };

struct TimePitchSetting {
    float pitch;                // cents
    std::optional<float> rate = std::nullopt;  // set only where the voice changes tempo
};

struct ReverbSetting {
    ReverbPreset preset;
    float wetDryMix;
};

struct DelaySetting {
    double delayTime;  // seconds
    float feedback;    // percent
    float wetDryMix;
};

struct DistortionSetting {
    std::optional<DistortionPreset> preset;
    float preGain;  // dB
    float wetDryMix;
};

// One voice: its units' settings and the order the signal runs through them.
struct VoicePreset {
    std::string name;
    std::optional<TimePitchSetting> timePitch = std::nullopt;
    std::optional<ReverbSetting> reverb = std::nullopt;
    std::optional<DelaySetting> delay = std::nullopt;
    std::optional<DistortionSetting> distortion = std::nullopt;
    std::vector<VoiceUnit> signalChain = {};
    bool endsAtOutputNode = false;  // the last unit feeds the output node, not the main mixer
};

// The twelve voices in catalogue order.
std::span<const VoicePreset> voicePresets();

// The voice with exactly this name (letter case counts); nothing for any other name.
const VoicePreset* findVoicePreset(std::string_view name);

// One line for people, e.g. "time-pitch (pitch +1500 cents) -> main mixer".
std::string describeVoiceChain(const VoicePreset& preset);

}  // namespace zanvio
