// Speaks one line with espeak-ng and renders it through each voice's own chain, writing the
// voice picker's samples "Normal.m4a" ... "Alien.m4a".
//
// usage: make_voice_samples OUTPUT_FOLDER
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <cstdio>
#include <exception>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "media/media_error.h"

#include "media/audio_file_reader.h"
#include "media/audio_file_writer.h"
#include "voice/voice_presets.h"
#include "voice/voice_render.h"

// posix_spawnp takes the child's environment as an argument, and POSIX leaves this declaration to
// the program.
extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace zanvio;

constexpr const char* kLine = "Hi there! Listen to my brand new voice. Pretty funny, right?";
// Room for the echoes and halls to ring out after the last word.
constexpr double kTailSeconds = 1.5;

// Blocks until the child has exited, so the WAV is complete on return; any exit status but 0
// throws.
void speak(const fs::path& wav) {
    // The argument array points into these strings, so they must stay alive and unchanged until
    // the spawn.
    std::vector<std::string> words = {"espeak-ng", "-v", "en-us", "-s", "150", "-w", wav.string(), kLine};
    std::vector<char*> arguments;
    for (std::string& word : words) {
        arguments.push_back(word.data());
    }
    // The argument list has no count; the null pointer marks its end.
    arguments.push_back(nullptr);
    pid_t child = 0;
    int status = 0;
    // The order of the tests matters: child is valid only after a successful spawn, and the exit
    // status means something only if the process exited normally rather than by a signal.
    if (posix_spawnp(&child, "espeak-ng", nullptr, nullptr, arguments.data(), environ) != 0 ||
        waitpid(child, &status, 0) < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        throw std::runtime_error("espeak-ng could not speak (is it installed?)");
    }
}

// The speech followed by silence, as a float WAV.
void padWithSilence(const fs::path& speech, const fs::path& padded) {
    AudioFileReader reader(speech);
    const AudioFormat format = reader.processingFormat();
    AudioFileWriter writer(padded, AudioFileSettings{AudioCodec::pcmFloat32, static_cast<int>(format.sampleRate),
                                                     format.channelCount, 0});
    AudioBuffer buffer(format, 4096);
    // A read of 0 frames ends the loop. The last block may be shorter than 4096 frames, so the
    // count read is written, not the buffer's capacity.
    while (const uint32_t read = reader.read(buffer.channels(), buffer.frameCapacity())) {
        writer.write(buffer.channels(), read);
    }
    // The tail is counted in frames: at 44100 Hz, 1.5 s is 66150. It goes out as one block that is
    // never filled here, so it relies on a new buffer holding zeros.
    const auto tail = static_cast<uint32_t>(kTailSeconds * format.sampleRate);
    AudioBuffer silence(format, tail);
    writer.write(silence.channels(), tail);
    writer.finish();
}

// Opens its own reader for each preset, so every voice starts from the first frame. The output
// keeps the source's settings except for the codec.
void renderSample(const VoicePreset& preset, const fs::path& speech, const fs::path& folder) {
    auto source = std::make_shared<AudioFileReader>(speech);
    AudioFileSettings settings = source->fileSettings();
    settings.codec = AudioCodec::aac;
    AudioFileWriter writer(folder / (preset.name + ".m4a"), settings);
    VoiceRender render(preset, source);
    // A render reports trouble as a count, not only by throwing, so the count is turned into an
    // exception before the file is finished.
    if (render.renderInto(&writer).failures > 0) {
        throw std::runtime_error("the " + preset.name + " render failed");
    }
    writer.finish();
    std::printf("%s: %.2f s\n", writer.path().c_str(), static_cast<double>(writer.length()) / settings.sampleRate);
}

// Ties the scratch folder's life to a scope: made in the constructor, removed with its contents in
// the destructor, also when an exception passes through.
class TemporaryFolder {
public:
    TemporaryFolder() {
        std::string pattern = (fs::temp_directory_path() / "zanvio-voice-samples-XXXXXX").string();
        // mkdtemp replaces the six X's in place, so it needs a writable string, and the real path
        // is known only afterwards.
        if (!mkdtemp(pattern.data())) {
            throw std::runtime_error("cannot make a temporary folder");
        }
        path_ = pattern;
    }
    ~TemporaryFolder() {
        // The error_code overload reports a failed removal here instead of throwing, which in a
        // destructor would end the program.
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_voice_samples OUTPUT_FOLDER\n");
        return 2;
    }
    quietMediaLibraryMessages();
    try {
        // Declared inside the try block, so the folder is already gone when the handler prints its
        // message.
        const TemporaryFolder scratch;
        speak(scratch.path() / "speech.wav");
        padWithSilence(scratch.path() / "speech.wav", scratch.path() / "padded.wav");
        // All voices share the one padded recording. The first failure ends the run, leaving the
        // samples finished before it in the output folder.
        for (const VoicePreset& preset : voicePresets()) {
            renderSample(preset, scratch.path() / "padded.wav", argv[1]);
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "make_voice_samples: %s\n", error.what());
        return 1;
    }
    return 0;
}
