#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <thread>

#include "base/file_lock.h"
#include "base/os.h"
#include "media/media_asset.h"
#include "tests/support/movie_fixture.h"
#include "tests/support/run_program.h"
#include "tests/support/temporary_folder.h"

namespace zanvio {
namespace {

namespace fs = std::filesystem;

void replaceWithPipe(const fs::path& file) {
    fs::remove(file);
    ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
}

void replaceWithBytes(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// A making or a clip whose bundle is broken ends before it records or renders anything, with one
// line naming what is wrong.
TEST(MakeCommand, ABrokenBundleIsReportedBeforeAnythingIsRecorded) {
    struct Case {
        const char* label;
        std::function<void(const fs::path& resources)> breakBundle;
        std::vector<std::string> arguments;  // the command first
        std::string mention;
    };
    const Case cases[] = {
        {"missing lookup picture", [](const fs::path& resources) { fs::remove(resources / "02_lookup.png"); },
         {"make", "--filter", "2"}, "needs '02_lookup.png'"},
        {"garbage lookup picture", [](const fs::path& resources) { replaceWithBytes(resources / "02_lookup.png", "not a picture"); },
         {"make", "--filter", "2"}, "needs '02_lookup.png', which cannot be used"},
        {"truncated overlay movie",
         [](const fs::path& resources) {
             fs::resize_file(resources / "03_multiply.mov", 600);
         },
         {"make", "--filter", "3"}, "needs '03_multiply.mov', which cannot be used"},
        {"overlay movie is a named pipe", [](const fs::path& resources) { replaceWithPipe(resources / "06_hardlight.mov"); },
         {"make", "--filter", "6"}, "06_hardlight.mov is a named pipe, not a regular file"},
        {"garbage overlay sound", [](const fs::path& resources) { replaceWithBytes(resources / "16_screen.m4a", "not sound"); },
         {"make", "--filter", "16"}, "needs '16_screen.m4a', which cannot be used"},
        {"garbage end card picture",
         [](const fs::path& resources) { replaceWithBytes(resources / "watermarkImage.png", "not a picture"); }, {"make"},
         "the end card needs 'watermarkImage.png', which cannot be used"},
        {"missing end card picture", [](const fs::path& resources) { fs::remove(resources / "watermarkImage.png"); },
         {"make"}, "the end card needs 'watermarkImage.png', which is missing"},
        {"demo clip without sound",
         [](const fs::path& resources) { testing::writeNumberedMovie(resources / "demo_face.mov", 10, 30, {64, 64}); },
         {"make", "--camera", "demo"}, "the demo camera cannot play its clip: no sound in"},
        {"demo clip is a named pipe", [](const fs::path& resources) { replaceWithPipe(resources / "demo_face.mov"); },
         {"make", "--camera", "demo"}, "demo_face.mov is a named pipe, not a regular file"},
        {"catalogue is a named pipe", [](const fs::path& resources) { replaceWithPipe(resources / "Filters.plist"); },
         {"make"}, "Filters.plist could not be read (not a regular file)"},
        {"catalogue nested without end",
         [](const fs::path& resources) {
             std::ofstream catalogue(resources / "Filters.plist", std::ios::trunc);
             for (int i = 0; i < 200000; ++i) {
                 catalogue << "<array>";
             }
         },
         {"make"}, "Filters.plist could not be read"},
        {"clip: garbage lookup picture",
         [](const fs::path& resources) { replaceWithBytes(resources / "02_lookup.png", "not a picture"); },
         {"clip", "--filter", "2"}, "colour filter 2 needs '02_lookup.png', which cannot be used"},
        {"clip: truncated overlay movie", [](const fs::path& resources) { fs::resize_file(resources / "03_multiply.mov", 600); },
         {"clip", "--filter", "3"}, "needs '03_multiply.mov', which cannot be used"},
        {"clip: garbage overlay sound", [](const fs::path& resources) { replaceWithBytes(resources / "16_screen.m4a", "not sound"); },
         {"clip", "--filter", "16"}, "needs '16_screen.m4a', which cannot be used"},
        {"clip: missing overlay sound", [](const fs::path& resources) { fs::remove(resources / "17_overlay.m4a"); },
         {"clip", "--filter", "17"}, "needs '17_overlay.m4a', which is missing"},
    };
    const fs::path bundle = OperatingSystem::detect().resources;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        testing::TemporaryFolder folder;
        const fs::path resources = folder / "resources";
        fs::copy(bundle, resources, fs::copy_options::recursive);
        c.breakBundle(resources);
        ::setenv("ZANVIO_RESOURCES", resources.c_str(), 1);
        ::setenv("ZANVIO_HOME", (folder / "home").c_str(), 1);
        std::vector<std::string> arguments = c.arguments;
        const fs::path clip = folder / "clip.mp4";
        if (arguments.front() == "make") {
            arguments.insert(arguments.begin() + 1, {"--seconds", "1"});
            if (std::find(arguments.begin(), arguments.end(), "--camera") == arguments.end()) {
                arguments.insert(arguments.end(), {"--camera", "pattern"});
            }
        } else {
            testing::writeNumberedMovie(folder / "face.mp4", 10, 30, {64, 112});
            arguments.insert(arguments.end(), {"--distortion", "NormalEffect", "--in", folder / "face.mp4", "--out", clip});
        }
        const auto result = testing::runProgram(testing::commandLineProgram(), arguments);
        ::setenv("ZANVIO_RESOURCES", bundle.c_str(), 1);
        ::unsetenv("ZANVIO_HOME");
        EXPECT_EQ(result.status, 2) << result.err;
        EXPECT_NE(result.err.find(c.mention), std::string::npos) << result.err;
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
        EXPECT_FALSE(fs::exists(folder / "home" / "tmp" / "zanvio_temp.mov")) << "nothing was recorded";
        EXPECT_FALSE(fs::exists(clip)) << "nothing was rendered";
    }
}

// A making that fails says so in one error line and ends with status 1; the steps' information
// lines show only with --verbose.
TEST(MakeCommand, AFailedMakingIsItsErrorLineAndTheRestShowsWhenVerbose) {
    for (const bool verbose : {false, true}) {
        SCOPED_TRACE(verbose ? "verbose" : "quiet");
        testing::TemporaryFolder folder;
        fs::create_directories(folder / "home" / "tmp" / "mixLoopProcessed.m4a" / "in the way");
        ::setenv("ZANVIO_HOME", (folder / "home").c_str(), 1);
        std::vector<std::string> arguments{"make", "--camera", "pattern", "--seconds", "1"};
        if (verbose) {
            arguments.push_back("--verbose");
        }
        const auto result = testing::runProgram(testing::commandLineProgram(), arguments);
        ::unsetenv("ZANVIO_HOME");
        EXPECT_EQ(result.status, 1) << result.err;
        EXPECT_TRUE(result.out.empty()) << result.out;
        EXPECT_NE(result.err.find("error: The movie cannot be made: the voice could not be rendered"), std::string::npos)
            << result.err;
        EXPECT_EQ(result.err.find("assetAudioExport: Success") != std::string::npos, verbose) << result.err;
    }
}

// The take is counted on the recording's clock: a making that first waited for another to let
// the lock go still records all the seconds asked for (a stop counted from the program's start
// would come at the one-second minimum after this wait), and makes its movie with the end card.
// How much picture a loaded machine's camera delivers in those seconds is not asked here.
TEST(MakeCommand, ATakeAfterAWaitForTheLockIsAsLongAsAsked) {
    testing::TemporaryFolder folder;
    const fs::path temporary = folder / "home" / "tmp";
    fs::create_directories(temporary);
    auto held = FileLock::acquire(temporary / "making.lock", 0.0);
    ASSERT_NE(held, nullptr);
    // Let go after the program has started and, once its camera is up, waited for it; well
    // within the program's own patience.
    std::thread other([&held] {
        std::this_thread::sleep_for(std::chrono::milliseconds(1900));
        held.reset();
    });
    ::setenv("ZANVIO_HOME", (folder / "home").c_str(), 1);
    const auto result = testing::runProgram(testing::commandLineProgram(),
                                            {"make", "--camera", "pattern", "--seconds", "2", "--verbose"});
    ::unsetenv("ZANVIO_HOME");
    other.join();
    ASSERT_EQ(result.status, 0) << result.err;
    // The take is counted on the camera's clock from its first picture, so a loaded machine may
    // take longer than two seconds to record it; the movie holds the two seconds and the end card.
    const std::string movie = result.out.substr(result.out.rfind('\n', result.out.size() - 2) + 1);
    const MediaAsset asset(movie.substr(0, movie.size() - 1));
    EXPECT_GT(asset.duration().seconds(), 4.5) << result.err;
}

// A lock file the making cannot use is named as such, not taken for another recording.
TEST(MakeCommand, ALockFileItCannotUseIsNamed) {
    struct Case {
        const char* label;
        std::function<void(const fs::path& lock)> spoil;
        const char* mention;
    };
    const Case cases[] = {
        {"a link", [](const fs::path& lock) { fs::create_symlink(lock.parent_path() / "elsewhere", lock); },
         "it is a symbolic link"},
        {"a folder", [](const fs::path& lock) { fs::create_directories(lock); }, "Is a directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        testing::TemporaryFolder folder;
        const fs::path lock = folder / "home" / "tmp" / "making.lock";
        fs::create_directories(lock.parent_path());
        c.spoil(lock);
        ::setenv("ZANVIO_HOME", (folder / "home").c_str(), 1);
        const auto result = testing::runProgram(testing::commandLineProgram(), {"make", "--camera", "pattern", "--seconds", "1"});
        ::unsetenv("ZANVIO_HOME");
        EXPECT_EQ(result.status, 1) << result.err;
        EXPECT_NE(result.err.find("cannot lock " + lock.string() + ": " + c.mention), std::string::npos) << result.err;
        EXPECT_EQ(result.err.find("another recording"), std::string::npos) << result.err;
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
    }
}

}  // namespace
}  // namespace zanvio
