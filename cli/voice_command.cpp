/*
 * Renders an audio file through a named voice, and lists the voices. A voice is usable when the
 * catalogue lists its name and a preset exists for it. Rendering refuses a name that fails either
 * test, while the listing walks the catalogue and marks an entry without a preset.
 */
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <stdexcept>

#include "base/shown_text.h"
#include "cli/arguments.h"
#include "cli/commands.h"
#include "effects/effects_manager.h"
#include "media/audio_file_reader.h"
#include "media/audio_file_writer.h"
#include "voice/voice_presets.h"
#include "voice/voice_render.h"

namespace zanvio::cli {
namespace {

const VoicePreset& catalogueVoice(const std::string& name) {
    const auto& voices = EffectsManager::instance().audioEffects();
    const bool listed = std::any_of(voices.begin(), voices.end(), [&](const auto& voice) { return voice->name == name; });
    const VoicePreset* preset = findVoicePreset(name);
    if (!listed || !preset) {
        throw UsageError("'" + name + "' is not a voice (zanvio voices lists them)");
    }
    return *preset;
}

}  // namespace

int runVoice(const std::vector<std::string>& words) {
    const Arguments arguments(words, {"--name", "--in", "--out"}, {});
    const VoicePreset& preset = catalogueVoice(arguments.required("--name"));
    const std::filesystem::path input = arguments.requiredFile("--in", FileUse::read);
    const std::filesystem::path output = arguments.requiredFile("--out", FileUse::write);
    // Refuses a wrong ending as a usage error before the source is opened or a writer is made.
    if (!AudioFileWriter::canWrite(output)) {
        throw UsageError("--out must end in .m4a or .wav");
    }

    // Shared because the source feeds the render and also supplies the writer's settings and the
    // length the result is checked against.
    auto source = std::make_shared<AudioFileReader>(input);
    VoiceRender render(preset, source);
    AudioFileWriter writer(output, source->fileSettings());
    // A result means the render fell short of the source; the throw then skips finish() and the
    // success line.
    if (const auto why = render.renderInto(&writer).whyIncomplete(source->length())) {
        throw std::runtime_error("cannot render " + input.string() + " through " + preset.name + ": " + *why);
    }
    writer.finish();
    std::printf("%s: %lld frames at %d Hz through %s\n", shownText(output.string()).c_str(),
                static_cast<long long>(writer.length()), writer.settings().sampleRate, shownText(preset.name).c_str());
    return 0;
}

int runVoices(const std::vector<std::string>& words) {
    const Arguments arguments(words, {}, {});
    for (const auto& voice : EffectsManager::instance().audioEffects()) {
        const VoicePreset* preset = findVoicePreset(voice->name);
        // The name is padded to 14 columns so the chains line up.
        std::printf("%-14s %s\n", shownText(voice->name).c_str(),
                    preset ? shownText(describeVoiceChain(*preset)).c_str() : "(no chain)");
    }
    return 0;
}

}  // namespace zanvio::cli
