/*
 * Finds the command named by the first word in a table and runs it with the words that follow.
 * Before that it takes --verbose out of those words, sets the log level from it, clears stale
 * temporary files and, for commands that need it, makes sure the catalogue was loaded. Exceptions
 * from the command or from this preparation end in one place, as a single line on stderr and exit
 * status 2.
 */
#include <algorithm>
#include <cstdio>
#include <exception>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/log.h"
#include "base/shown_text.h"
#include "cli/arguments.h"
#include "cli/commands.h"
#include "effects/effects_manager.h"
#include "library/stale_files.h"
#include "media/media_error.h"

namespace {

// Written by hand, apart from the table below: a new command or option has to be added here too.
constexpr const char* kUsage =
    "usage: zanvio COMMAND [OPTIONS]\n"
    "  still --distortion CLASS --in PICTURE --out OUT.png [--rotation CODE] [--filter N] [--thumb]\n"
    "        [--time SECONDS] [--follow-face]\n"
    "        renders one frame of PICTURE through a distortion and colour filter N; --thumb shows\n"
    "        overlay movies by their thumbnails, --time picks the movie's frame (default 0)\n"
    "  effects\n"
    "        lists the catalogue: distortions, colour filters and voices\n"
    "  sheet --in PICTURE --out SHEET.png [--back] [--rotation CODE]\n"
    "        renders an upright portrait PICTURE, fed as the front (or back) camera does, through\n"
    "        every distortion of the catalogue into one labelled contact sheet\n"
    "  voice --name NAME --in AUDIO --out OUT.m4a|OUT.wav\n"
    "        renders AUDIO through a voice's chain of audio units\n"
    "  voices\n"
    "        lists the twelve voices with their chains\n"
    "  make [--camera CAMERA] [--microphone MICROPHONE] [--front|--back] [--distortion CLASS]\n"
    "       [--filter N] [--voice NAME] [--seconds S] [--follow-face]\n"
    "        films S seconds (default 5) and makes the finished movie; prints its path last.\n"
    "        CAMERA: pipewire, pipewire:NODE, v4l2:DEVICE, demo or pattern (default: PipeWire's\n"
    "        camera, else the first Video4Linux camera, else demo); MICROPHONE: default,\n"
    "        pipewire:NODE or none\n"
    "  cameras | microphones\n"
    "        lists the cameras or microphones there are: id and name, one a line\n"
    "  clip --distortion CLASS --filter N [--voice NAME] --in VIDEO --out OUT.mp4 [--follow-face]\n"
    "        renders an upright VIDEO through the effect and its sound through the voice (else kept)\n"
    "  library list | library delete NAME\n"
    "        lists the finished movies, newest first, or deletes one by name\n"
    "--follow-face (make, clip, still) draws the distortion about the face the tracker finds\n"
    "--verbose (any command) prints every log line; by default only warnings and errors\n";

constexpr const char* kVerboseFlag = "--verbose";

struct Command {
    const char* name;
    int (*run)(const std::vector<std::string>&);
    // When set, a catalogue that failed to load stops the command before it runs; the others work
    // without one.
    bool readsCatalogue;
};

// Names are matched exactly against this table, and a command missing from it is reported as
// unknown.
constexpr Command kCommands[] = {
    {"still", zanvio::cli::runStill, true},
    {"effects", zanvio::cli::runEffects, true},
    {"sheet", zanvio::cli::runSheet, true},
    {"voice", zanvio::cli::runVoice, true},
    {"voices", zanvio::cli::runVoices, true},
    {"make", zanvio::cli::runMake, true},
    {"clip", zanvio::cli::runClip, true},
    {"library", zanvio::cli::runLibrary, false},
    {"cameras", zanvio::cli::runCameras, false},
    {"microphones", zanvio::cli::runMicrophones, false},
};

}  // namespace

int main(int argc, char** argv) {
    // The count is tested first because argv[1] is a null pointer when no command is given, and a
    // string cannot be built from that.
    if (argc < 2 || std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h") {
        // Help that was asked for is a result, on stdout with status 0; a missing command is a
        // mistake, on stderr with status 2.
        std::fputs(kUsage, argc < 2 ? stderr : stdout);
        return argc < 2 ? 2 : 0;
    }
    zanvio::quietMediaLibraryMessages();
    const std::string name = argv[1];
    // At least two entries exist by now, so the range is valid, and empty when the command stands
    // alone.
    std::vector<std::string> words(argv + 2, argv + argc);
    // Taken out wherever it stands, since the commands do not know the switch and would refuse it.
    // The words kept move to the front and verbose marks their end: for "list --verbose" it points
    // at the second word, for "list" alone it equals end().
    const auto verbose = std::remove(words.begin(), words.end(), std::string(kVerboseFlag));
    // Has to come before the erase, which invalidates the iterator being compared.
    zanvio::setLogThreshold(verbose == words.end() ? zanvio::LogLevel::warning : zanvio::LogLevel::debug);
    words.erase(verbose, words.end());
    for (const auto& command : kCommands) {
        if (name != command.name) {
            continue;
        }
        try {
            // Inside the try, so an exception from the clearing is reported like one from the
            // command.
            zanvio::removeStaleTemporaryFiles();
            // An unreadable catalogue would look like one offering nothing: say so instead.
            if (command.readsCatalogue) {
                if (const auto& error = zanvio::EffectsManager::instance().loadError()) {
                    throw std::runtime_error(*error);
                }
            }
            // The command's own status is passed on, so a make that fails without throwing still
            // ends with 1.
            return command.run(words);
        } catch (const std::exception& error) {
            // The line holds names from the user and from files: escaped, it stays one line.
            std::fprintf(stderr, "zanvio %s: %s\n", name.c_str(), zanvio::shownText(error.what()).c_str());
            return 2;
        }
    }
    // Reached only when no name in the table matched, since a match returns from within the loop.
    std::fprintf(stderr, "zanvio: unknown command '%s' (try zanvio --help)\n", zanvio::shownText(name).c_str());
    return 2;
}
