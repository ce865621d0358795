/*
 * Holds the catalogue of voices as plain data and answers lookups and descriptions from it. The
 * table is built once, on first use, and kept until the program ends, so the spans and pointers
 * handed out stay valid and refer to the same entries. A preset's signalChain decides which units
 * are described and in what order, while the optional settings supply their numbers. The two must
 * agree: a unit named in the chain needs its setting filled in.
 */
#include "voice/voice_presets.h"

#include <algorithm>

#include "base/log.h"

namespace zanvio {
namespace {

using enum VoiceUnit;

// Builds the table in catalogue order. The chain is written out for each voice because signal
// order can differ from the order of the VoiceUnit values: Cave runs delay before reverb, though
// reverb comes first in the enum. Names must stay unique, since a lookup returns the first match.
std::vector<VoicePreset> makePresets() {
    // Pitch is in cents, 1200 to the octave, so a shift multiplies frequency by 2^(cents/1200):
    // Chipmunk's 1500 gives about 2.38 times, Gorilla's -500 about 0.75 times.
    return {
        {.name = "Normal", .timePitch = TimePitchSetting{.pitch = 0}, .signalChain = {timePitch}},
        {.name = "Cave",
         .reverb = ReverbSetting{.preset = ReverbPreset::largeRoom, .wetDryMix = 50},
         .delay = DelaySetting{.delayTime = 0.5, .feedback = 70, .wetDryMix = 50},
         .signalChain = {delay, reverb}},
        {.name = "Chipmunk", .timePitch = TimePitchSetting{.pitch = 1500}, .signalChain = {timePitch}},
        {.name = "Mouse",
         .timePitch = TimePitchSetting{.pitch = 1000, .rate = 1.2f},
         .signalChain = {timePitch},
         .endsAtOutputNode = true},
        {.name = "Gorilla", .timePitch = TimePitchSetting{.pitch = -500}, .signalChain = {timePitch}},
        {.name = "Villain",
         .timePitch = TimePitchSetting{.pitch = -300},
         .reverb = ReverbSetting{.preset = ReverbPreset::largeRoom, .wetDryMix = 50},
         .distortion = DistortionSetting{.preset = std::nullopt, .preGain = -6, .wetDryMix = 25},
         .signalChain = {timePitch, reverb, distortion}},
        {.name = "Demonic",
         .timePitch = TimePitchSetting{.pitch = -700},
         .reverb = ReverbSetting{.preset = ReverbPreset::largeHall2, .wetDryMix = 80},
         .distortion = DistortionSetting{.preset = DistortionPreset::speechRadioTower, .preGain = 0, .wetDryMix = 30},
         .signalChain = {timePitch, reverb, distortion}},
        {.name = "Spooky",
         .timePitch = TimePitchSetting{.pitch = 200},
         .reverb = ReverbSetting{.preset = ReverbPreset::mediumHall, .wetDryMix = 50},
         .distortion = DistortionSetting{.preset = DistortionPreset::multiEcho1, .preGain = -6, .wetDryMix = 20},
         .signalChain = {timePitch, reverb, distortion}},
        {.name = "Cyborg",
         .timePitch = TimePitchSetting{.pitch = -100},
         .reverb = ReverbSetting{.preset = ReverbPreset::smallRoom, .wetDryMix = 30},
         .distortion = DistortionSetting{.preset = DistortionPreset::speechAlienChatter, .preGain = 0, .wetDryMix = 40},
         .signalChain = {timePitch, reverb, distortion}},
        {.name = "Robot",
         .timePitch = TimePitchSetting{.pitch = -200},
         .reverb = ReverbSetting{.preset = ReverbPreset::mediumRoom, .wetDryMix = 20},
         .distortion = DistortionSetting{.preset = DistortionPreset::speechWaves, .preGain = -6, .wetDryMix = 25},
         .signalChain = {timePitch, reverb, distortion}},
        {.name = "Intergalactic",
         .timePitch = TimePitchSetting{.pitch = 100},
         .reverb = ReverbSetting{.preset = ReverbPreset::largeHall, .wetDryMix = 60},
         .delay = DelaySetting{.delayTime = 0.3, .feedback = 40, .wetDryMix = 25},
         .distortion = DistortionSetting{.preset = DistortionPreset::multiBrokenSpeaker, .preGain = -6, .wetDryMix = 30},
         .signalChain = {timePitch, reverb, delay, distortion}},
        {.name = "Alien",
         .timePitch = TimePitchSetting{.pitch = 800},
         .reverb = ReverbSetting{.preset = ReverbPreset::mediumHall, .wetDryMix = 50},
         .delay = DelaySetting{.delayTime = 0.2, .feedback = 20, .wetDryMix = 30},
         .distortion = DistortionSetting{.preset = DistortionPreset::multiEcho2, .preGain = 0, .wetDryMix = 25},
         .signalChain = {timePitch, reverb, delay, distortion}},
    };
}

// Covers the six reverb presets that the catalogue uses. A voice given another one is described
// with "?" until a case is added here.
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

// Covers the six distortion presets in the catalogue, with the same "?" for others.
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

// Expects the setting that belongs to unit to be present. The optionals are dereferenced
// unchecked, so a chain naming a unit without its setting is undefined behaviour.
std::string describeUnit(const VoicePreset& preset, VoiceUnit unit) {
    switch (unit) {
    case timePitch: {
        // The plus flag prints a sign for upward and zero shifts as well: 1500 becomes "+1500" and
        // 0 becomes "+0".
        std::string text = formatString("time-pitch (pitch %+.0f cents", preset.timePitch->pitch);
        // Mouse is the one voice with a rate, and reads "time-pitch (pitch +1000 cents, rate
        // 1.2)".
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
        // Distortion may have no preset and still carry gain and mix: Villain gives "distortion
        // (no preset, pre-gain -6 dB, mix 25%)". The text is kept in a local string so that the
        // c_str() pointer below stays valid during formatting.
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
    // Initialization of a local static runs once even if several threads arrive together, and the
    // const vector is never resized, so its elements do not move.
    static const std::vector<VoicePreset> presets = makePresets();
    return presets;
}

// Compares names exactly, one after another, so "cave" or an empty name gives null and callers
// must be ready for it.
const VoicePreset* findVoicePreset(std::string_view name) {
    const auto presets = voicePresets();
    const auto found = std::find_if(presets.begin(), presets.end(), [&](const auto& preset) { return preset.name == name; });
    // The span is a local, but its elements belong to the static vector, so the pointer outlives
    // this call.
    return found == presets.end() ? nullptr : &*found;
}

std::string describeVoiceChain(const VoicePreset& preset) {
    std::string text;
    for (const VoiceUnit unit : preset.signalChain) {
        // The arrow follows each unit, the last included, so the destination can simply be
        // appended. An empty chain gives the destination alone.
        text += describeUnit(preset, unit) + " -> ";
    }
    return text + (preset.endsAtOutputNode ? "output node" : "main mixer");
}

}  // namespace zanvio
