#include "voice/voice_presets.h"

#include <algorithm>

#include "base/log.h"

namespace zanvio {
namespace {

using enum VoiceUnit;

std::vector<VoicePreset> makePresets() {
    const TimePitchSetting noShift{0.0f, std::nullopt};
    return {
        {"Normal", noShift, {}, {}, {}, {timePitch}},
        {"Cave", {}, ReverbSetting{ReverbPreset::largeRoom, 50}, DelaySetting{0.5, 70, 50}, {}, {delay, reverb}},
        {"Chipmunk", TimePitchSetting{1500, std::nullopt}, {}, {}, {}, {timePitch}},
        {"Mouse", TimePitchSetting{1000, 1.2f}, {}, {}, {}, {timePitch}, true},
        {"Gorilla", TimePitchSetting{-500, std::nullopt}, {}, {}, {}, {timePitch}},
        {"Villain", TimePitchSetting{-300, std::nullopt}, ReverbSetting{ReverbPreset::largeRoom, 50}, {},
         DistortionSetting{std::nullopt, -6, 25}, {timePitch, reverb, distortion}},
        {"Demonic", TimePitchSetting{-700, std::nullopt}, ReverbSetting{ReverbPreset::largeHall2, 80}, {},
         DistortionSetting{DistortionPreset::speechRadioTower, 0, 30}, {timePitch, reverb, distortion}},
        {"Spooky", TimePitchSetting{200, std::nullopt}, ReverbSetting{ReverbPreset::mediumHall, 50}, {},
         DistortionSetting{DistortionPreset::multiEcho1, -6, 20}, {timePitch, reverb, distortion}},
        {"Cyborg", TimePitchSetting{-100, std::nullopt}, ReverbSetting{ReverbPreset::smallRoom, 30}, {},
         DistortionSetting{DistortionPreset::speechAlienChatter, 0, 40}, {timePitch, reverb, distortion}},
        {"Robot", TimePitchSetting{-200, std::nullopt}, ReverbSetting{ReverbPreset::mediumRoom, 20}, {},
         DistortionSetting{DistortionPreset::speechWaves, -6, 25}, {timePitch, reverb, distortion}},
        {"Intergalactic", TimePitchSetting{100, std::nullopt}, ReverbSetting{ReverbPreset::largeHall, 60},
         DelaySetting{0.3, 40, 25}, DistortionSetting{DistortionPreset::multiBrokenSpeaker, -6, 30},
         {timePitch, reverb, delay, distortion}},
        {"Alien", TimePitchSetting{800, std::nullopt}, ReverbSetting{ReverbPreset::mediumHall, 50},
         DelaySetting{0.2, 20, 30}, DistortionSetting{DistortionPreset::multiEcho2, 0, 25},
         {timePitch, reverb, delay, distortion}},
    };
}

const char* reverbName(ReverbPreset preset) {
    switch (preset) {
    case ReverbPreset::smallRoom:
        return "small room";
    case ReverbPreset::mediumRoom:
        return "medium room";
    case ReverbPreset::largeRoom:
        return "large room";
    case ReverbPreset::mediumHall:
        return "medium hall";
    case ReverbPreset::largeHall:
        return "large hall";
    case ReverbPreset::largeHall2:
        return "large hall 2";
    }
    return "?";
}

const char* distortionName(DistortionPreset preset) {
    switch (preset) {
    case DistortionPreset::multiBrokenSpeaker:
        return "multi broken speaker";
    case DistortionPreset::multiEcho1:
        return "multi echo 1";
    case DistortionPreset::multiEcho2:
        return "multi echo 2";
    case DistortionPreset::speechAlienChatter:
        return "speech alien chatter";
    case DistortionPreset::speechRadioTower:
        return "speech radio tower";
    case DistortionPreset::speechWaves:
        return "speech waves";
    }
    return "?";
}

std::string describeUnit(const VoicePreset& preset, VoiceUnit unit) {
    switch (unit) {
    case timePitch: {
        std::string text = formatString("time-pitch (pitch %+.0f cents", preset.timePitch->pitch);
        if (preset.timePitch->rate) {
            text += formatString(", rate %.1f", *preset.timePitch->rate);
        }
        return text + ")";
    }
    case reverb:
        return formatString("reverb (preset %d %s, mix %.0f%%)", static_cast<int>(preset.reverb->preset),
                            reverbName(preset.reverb->preset), preset.reverb->wetDryMix);
    case delay:
        return formatString("delay (%.1f s, feedback %.0f%%, mix %.0f%%)", preset.delay->delayTime,
                            preset.delay->feedback, preset.delay->wetDryMix);
    case distortion: {
        const auto& setting = *preset.distortion;
        const std::string name = setting.preset ? formatString("preset %d %s", static_cast<int>(*setting.preset),
                                                               distortionName(*setting.preset))
                                                : std::string("no preset");
        return formatString("distortion (%s, pre-gain %.0f dB, mix %.0f%%)", name.c_str(), setting.preGain,
                            setting.wetDryMix);
    }
    }
    return "?";
}

}  // namespace

std::span<const VoicePreset> voicePresets() {
    static const std::vector<VoicePreset> presets = makePresets();
    return presets;
}

const VoicePreset* findVoicePreset(std::string_view name) {
    const auto presets = voicePresets();
    const auto found = std::find_if(presets.begin(), presets.end(), [&](const auto& preset) { return preset.name == name; });
    return found == presets.end() ? nullptr : &*found;
}

std::string describeVoiceChain(const VoicePreset& preset) {
    std::string text;
    for (const VoiceUnit unit : preset.signalChain) {
        text += describeUnit(preset, unit) + " -> ";
    }
    return text + (preset.endsAtOutputNode ? "output node" : "main mixer");
}

}  // namespace zanvio
