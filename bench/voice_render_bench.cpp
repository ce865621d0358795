// Seconds of sound rendered per second of CPU, for every voice: ten seconds of 48 kHz mono speech
// decoded from AAC, rendered through the voice's chain and encoded to AAC again, on one core.
// Beside each voice, the same chain approximated by the sox program on WAV files (when sox is
// installed): the anchor the figures are read against.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "media/media_error.h"

#include "media/audio_file_reader.h"
#include "media/audio_file_writer.h"
#include "voice/voice_presets.h"
#include "voice/voice_render.h"

// POSIX leaves this declaration to the program. It stands outside the unnamed namespace because
// inside it the name would mean a different variable.
extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace zanvio;

// Sets both the length the speech is cut to and the amount of sound report() credits to each
// iteration, so the two cannot drift apart.
constexpr double kSpeechSeconds = 10.0;

// sox effects that come closest to each voice's units. Normal's unshifted time-pitch is a plain
// copy (sox's own "pitch 0" takes a slow path that would flatter the voice).
const std::map<std::string, std::vector<std::string>> kSoxChains = {
    {"Normal", {}},
    {"Cave", {"echos", "0.8", "0.7", "500", "0.5", "1000", "0.35", "reverb", "50", "50", "70"}},
    {"Chipmunk", {"pitch", "1500"}},
    {"Mouse", {"pitch", "1000", "tempo", "-s", "1.2"}},
    {"Gorilla", {"pitch", "-500"}},
    {"Villain", {"pitch", "-300", "reverb", "50", "50", "70", "overdrive", "6"}},
    {"Demonic", {"pitch", "-700", "reverb", "80", "50", "100", "overdrive", "10", "sinc", "400-3200"}},
    {"Spooky", {"pitch", "200", "reverb", "50", "50", "85", "echos", "0.8", "0.7", "80", "0.4", "160", "0.3"}},
    {"Cyborg", {"pitch", "-100", "reverb", "30", "50", "30", "tremolo", "260", "40"}},
    {"Robot", {"pitch", "-200", "reverb", "20", "50", "50", "flanger"}},
    {"Intergalactic", {"pitch", "100", "reverb", "60", "50", "100", "echo", "0.8", "0.9", "300", "0.4", "overdrive", "10"}},
    {"Alien", {"pitch", "800", "reverb", "50", "50", "85", "echo", "0.8", "0.9", "200", "0.3", "echos", "0.8", "0.7",
               "21", "0.5", "43", "0.4"}},
};

// Counts only the calling thread's time on a core: waiting and work done by other threads are left
// out.
double threadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Runs a program (no shell) and returns the CPU seconds it used; throws when it fails.
double runProgram(std::vector<std::string> words) {
    // posix_spawnp wants writable, null-terminated strings and a null pointer after the last one.
    // The pointers reach into words, which is taken by value and must stay unchanged until the
    // call.
    std::vector<char*> arguments;
    for (std::string& word : words) {
        arguments.push_back(word.data());
    }
    arguments.push_back(nullptr);
    pid_t child = 0;
    if (posix_spawnp(&child, arguments[0], nullptr, nullptr, arguments.data(), environ) != 0) {
        throw std::runtime_error(words[0] + " is not installed");
    }
    int status = 0;
    rusage usage{};
    // wait4 reports the usage of this one child, where getrusage would add up all the children so
    // far. A program ended by a signal fails the WIFEXITED test and so counts as failed, whatever
    // its status bits say.
    if (wait4(child, &status, 0, &usage) < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        throw std::runtime_error(words[0] + " failed");
    }
    // User and system time are added, so the program's file reading and writing counts too. 1
    // second and 250000 microseconds become 1.25.
    const auto seconds = [](const timeval& time) { return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) * 1e-6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Ten seconds of 48 kHz mono speech, as WAV (for sox) and as AAC (for the voices).
struct Speech {
    fs::path folder;
    fs::path wav;
    fs::path m4a;

    // espeak-ng speaks the text, sox brings it to the wanted rate and length, and the result is
    // encoded once to AAC. All of it happens before any timing. A program that is missing or fails
    // throws out of here, and main reports it.
    Speech() {
        std::string pattern = (fs::temp_directory_path() / "zanvio-voice-bench-XXXXXX").string();
        // mkdtemp writes the unique name over the X's in place and creates the folder, so it needs
        // the string's own buffer.
        folder = mkdtemp(pattern.data());
        wav = folder / "speech.wav";
        m4a = folder / "speech.m4a";
        runProgram({"espeak-ng", "-v", "en-us", "-s", "150", "-w", (folder / "spoken.wav").string(),
                    "Hi there! Listen to my brand new voice. It is pretty funny, right? Now record a video and "
                    "show it to all of your friends."});
        // Adding five seconds of silence before cutting makes any speech of at least five seconds
        // come out at exactly ten: 7 seconds become 12, then 10.
        runProgram({"sox", (folder / "spoken.wav").string(), "-b", "16", wav.string(), "rate", "48000", "pad", "0",
                    "5", "trim", "0", std::to_string(kSpeechSeconds)});
        AudioFileReader reader(wav);
        AudioFileWriter writer(m4a, AudioFileSettings{AudioCodec::aac, 48000, 1, 64000});
        AudioBuffer buffer(reader.processingFormat(), 4096);
        // A read of zero frames ends the loop. The last block is usually short, so the count read
        // is written and not the buffer's capacity: 480000 frames make 117 full blocks of 4096 and
        // one of 768.
        while (const uint32_t read = reader.read(buffer.channels(), buffer.frameCapacity())) {
            writer.write(buffer.channels(), read);
        }
        writer.finish();
    }
    ~Speech() {
        // The error code overload keeps a failed removal from throwing out of a destructor.
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }
};

// Built on the first call and shared by every benchmark; the folder goes when the program exits.
// main makes that first call, so the cost never falls into a measured iteration.
const Speech& speech() {
    static const Speech shared;
    return shared;
}

// Five iterations using 0.5 CPU seconds in all give 10 * 5 / 0.5 = 100. The lower bound avoids
// dividing by zero when the clock did not advance.
void report(benchmark::State& state, double cpuSeconds) {
    state.counters["audio_s_per_cpu_s"] =
        kSpeechSeconds * static_cast<double>(state.iterations()) / std::max(cpuSeconds, 1e-9);
}

void renderVoice(benchmark::State& state, const VoicePreset* preset) {
    const fs::path output = speech().folder / (preset->name + ".m4a");
    double cpuSeconds = 0.0;
    for (auto _ : state) {
        // The measured span runs from opening the AAC file to finishing the new one, so decoding
        // and encoding count as well as the voice's units.
        const double start = threadCpuSeconds();
        auto source = std::make_shared<AudioFileReader>(speech().m4a);
        AudioFileWriter writer(output, source->fileSettings());
        VoiceRender render(*preset, source);
        benchmark::DoNotOptimize(render.renderInto(&writer));
        // Must stay before the clock is read again, or the encoder's last work would go uncounted.
        writer.finish();
        const double used = threadCpuSeconds() - start;
        cpuSeconds += used;
        // The benchmarks are registered with UseManualTime, so each iteration has to report its
        // own time.
        state.SetIterationTime(used);
    }
    report(state, cpuSeconds);
}

void renderWithSox(benchmark::State& state, const VoicePreset* preset) {
    std::vector<std::string> command = {"sox", speech().wav.string(), (speech().folder / "sox.wav").string()};
    // at() throws for a voice without an entry, so a new preset needs a line in kSoxChains, even
    // an empty one as Normal has.
    const auto& effects = kSoxChains.at(preset->name);
    command.insert(command.end(), effects.begin(), effects.end());
    double cpuSeconds = 0.0;
    for (auto _ : state) {
        // The figure covers the whole sox process, its start-up included, but no AAC work, as both
        // files are WAV.
        const double used = runProgram(command);
        cpuSeconds += used;
        state.SetIterationTime(used);
    }
    report(state, cpuSeconds);
}

}  // namespace

int main(int argc, char** argv) {
    quietMediaLibraryMessages();
    benchmark::Initialize(&argc, argv);
    try {
        // Made before anything is registered, so a missing program ends the run with a message and
        // exit code 1.
        speech();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "voice_render_bench: cannot make the speech (needs espeak-ng and sox): %s\n", error.what());
        return 1;
    }
    for (const VoicePreset& preset : voicePresets()) {
        // The preset's address is used only when the benchmarks run, after this loop, so the list
        // from voicePresets() has to outlive it. Each voice is registered right before its sox
        // counterpart, which puts the two side by side in the results.
        benchmark::RegisterBenchmark(("voice/" + preset.name).c_str(), renderVoice, &preset)
            ->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("sox/" + preset.name).c_str(), renderWithSox, &preset)
            ->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
