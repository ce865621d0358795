/*
 * Builds the audio graph for one voice preset: it attaches the player and a unit for each setting
 * present, then connects them in the order of signalChain. Settings decide which units exist, and
 * the chain alone decides their order.
 */
#include "voice/voice_chain.h"

#include <map>

#include "audio/audio_delay.h"
#include "audio/audio_distortion.h"
#include "audio/audio_reverb.h"
#include "audio/audio_time_pitch.h"

namespace zanvio {

void assembleVoiceChain(AudioEngine& engine, const std::shared_ptr<AudioPlayerNode>& player,
                        const VoicePreset& preset, const AudioFormat& format) {
    engine.attach(player);
    // Holds plain pointers for the wiring below; each unit's local owner ends with its block, so
    // the units live on through the engine.
    std::map<VoiceUnit, AudioNode*> units;

    if (const auto& setting = preset.timePitch) {
        auto unit = std::make_shared<TimePitchUnit>();
        unit->setPitch(setting->pitch);
        // Without a rate the unit keeps its own default.
        if (setting->rate) {
            unit->setRate(*setting->rate);
        }
        units[VoiceUnit::timePitch] = unit.get();
        engine.attach(unit);
    }
    if (const auto& setting = preset.reverb) {
        auto unit = std::make_shared<ReverbUnit>();
        unit->loadFactoryPreset(setting->preset);
        unit->setWetDryMix(setting->wetDryMix);
        units[VoiceUnit::reverb] = unit.get();
        engine.attach(unit);
    }
    if (const auto& setting = preset.delay) {
        auto unit = std::make_shared<DelayUnit>();
        unit->setDelayTime(setting->delayTime);
        unit->setFeedback(setting->feedback);
        unit->setWetDryMix(setting->wetDryMix);
        units[VoiceUnit::delay] = unit.get();
        engine.attach(unit);
    }
    if (const auto& setting = preset.distortion) {
        auto unit = std::make_shared<DistortionUnit>();
        if (setting->preset) {
            // Loaded before the gain and mix, so the preset's explicit values are applied last.
            unit->loadFactoryPreset(*setting->preset);
        }
        unit->setPreGain(setting->preGain);
        unit->setWetDryMix(setting->wetDryMix);
        units[VoiceUnit::distortion] = unit.get();
        engine.attach(unit);
    }

    AudioNode* previous = player.get();
    // A chain of timePitch and reverb gives player, timePitch, reverb, end; an empty chain joins
    // the player straight to the end. A unit named without its setting makes at() throw
    // std::out_of_range.
    for (const VoiceUnit unit : preset.signalChain) {
        engine.connect(*previous, *units.at(unit), format);
        previous = units.at(unit);
    }
    // The casts give both branches one common type.
    AudioNode& end = preset.endsAtOutputNode ? static_cast<AudioNode&>(engine.outputNode())
                                             : static_cast<AudioNode&>(engine.mainMixerNode());
    engine.connect(*previous, end, format);
}

}  // namespace zanvio
