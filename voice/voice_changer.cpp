/*
 * Turns a voice name and a sound file into a processed sound file, and gives the URL text of a
 * voice's sample. A render goes through stages in a fixed order: open the source and build the
 * engine, replace the output file, render into it, finish it. A stage that fails ends the render,
 * and nothing is reported in place of a location. Either way the completion is queued on the main
 * queue rather than called directly.
 */
#include "voice/voice_changer.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <optional>

#include "base/log.h"
#include "base/main_queue.h"
#include "base/os.h"
#include "base/url_text.h"
#include "media/audio_file_reader.h"
#include "media/audio_file_writer.h"
#include "media/media_asset.h"
#include "media/media_error.h"
#include "voice/voice_presets.h"
#include "voice/voice_render.h"

namespace zanvio {
namespace {

const VoicePreset& presetOrNormal(const std::string& voiceName) {
    if (const VoicePreset* preset = findVoicePreset(voiceName)) {
        return *preset;
    }
    logWarning("No voice named \"" + voiceName + "\"; rendering as Normal");
    // The catalogue must keep its "Normal" entry, because this result is dereferenced with no null
    // check.
    return *findVoicePreset("Normal");
}

int countAudioTracks(const std::filesystem::path& location) {
    return static_cast<int>(MediaAsset(location).tracks(MediaType::audio).size());
}

// The report follows as soon as the render is done, never within the call itself.
void reportLater(std::optional<std::filesystem::path> location, VoiceChanger::Completion completion) {
    // The closure owns its copies of location and completion, since the caller's frame may be gone
    // when it runs.
    MainQueue::shared().async([location, completion = std::move(completion)] {
        if (location) {
            logDebug("Output " + fileURLText(*location));
            logLine(formatString("AVAudioEngine offline rendering completed %d", countAudioTracks(*location)));
        }
        completion(location);
    });
}

// A fresh output file at location, or nothing (logged) when the old one cannot go or the new
// one cannot be made.
std::unique_ptr<AudioFileWriter> createOutput(const std::filesystem::path& location, const AudioFileSettings& settings) {
    try {
        // Removing a file that does not exist is no error, so a first render gets past this too; a
        // removal that fails throws and ends in the catch.
        std::filesystem::remove(location);
        return std::make_unique<AudioFileWriter>(location, settings);
    } catch (const std::exception& error) {
        logError(std::string("Could not open output audio file, ") + error.what());
        return nullptr;
    }
}

}  // namespace

void VoiceChanger::renderVoice(const std::string& voiceName, const std::filesystem::path& source,
                               Completion completion) {
    std::shared_ptr<AudioFileReader> sourceFile;
    std::optional<VoiceRender> render;
    try {
        // Opening and set-up both come before the output is touched, so a source that cannot be
        // used leaves an earlier result in place.
        sourceFile = std::make_shared<AudioFileReader>(source);
        render.emplace(presetOrNormal(voiceName), sourceFile);
    } catch (const std::exception& error) {
        logError(std::string("Could not open source audio file, ") + error.what());
        reportLater(std::nullopt, std::move(completion));
        return;
    }

    const auto folder = OperatingSystem::temporaryDirectory();
    if (!folder) {
        logError("Could not find the temporary directory; the voice is not rendered");
        reportLater(std::nullopt, std::move(completion));
        return;
    }
    const std::filesystem::path location = *folder / kOutputFileName;
    const std::unique_ptr<AudioFileWriter> output = createOutput(location, sourceFile->fileSettings());

    // A block lost (the disk full) leaves a voice out of step with the picture: none is better.
    if (!output || render->renderInto(output.get()).failures > 0) {
        reportLater(std::nullopt, std::move(completion));
        return;
    }
    try {
        // Finishing can fail even after each block was written, so the location is reported only
        // once this call has returned.
        output->finish();
    } catch (const std::exception& error) {
        logError(std::string("render failed, ") + error.what());
        reportLater(std::nullopt, std::move(completion));
        return;
    }
    reportLater(location, std::move(completion));
}

std::optional<std::string> VoiceChanger::previewFileURL(const std::string& voiceName) {
    const std::string resources = OperatingSystem::resourcesDirectory().string();
    if (resources.empty() || !isValidURLText(resources)) {
        return std::nullopt;
    }
    // The name is not looked up in the catalogue and the file is not checked for, so a result does
    // not prove that the sample exists.
    return appendingURLPathComponent(resources, voiceName) + ".m4a";
}

}  // namespace zanvio
