#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>

#include "base/os.h"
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

// A making whose bundle is broken ends before it records, with one line naming what is wrong.
TEST(MakeCommand, ABrokenBundleIsReportedBeforeAnythingIsRecorded) {
    struct Case {
        const char* label;
        std::function<void(const fs::path& resources)> breakBundle;
        std::vector<std::string> arguments;
        std::string mention;
    };
    const Case cases[] = {
        {"missing lookup picture", [](const fs::path& resources) { fs::remove(resources / "02_lookup.png"); },
         {"--filter", "2"}, "needs '02_lookup.png'"},
        {"garbage lookup picture", [](const fs::path& resources) { replaceWithBytes(resources / "02_lookup.png", "not a picture"); },
         {"--filter", "2"}, "needs '02_lookup.png', which cannot be used"},
        {"truncated overlay movie",
         [](const fs::path& resources) {
             fs::resize_file(resources / "03_multiply.mov", 600);
         },
         {"--filter", "3"}, "needs '03_multiply.mov', which cannot be used"},
        {"overlay movie is a named pipe", [](const fs::path& resources) { replaceWithPipe(resources / "06_hardlight.mov"); },
         {"--filter", "6"}, "06_hardlight.mov is a named pipe, not a regular file"},
        {"garbage overlay sound", [](const fs::path& resources) { replaceWithBytes(resources / "16_screen.m4a", "not sound"); },
         {"--filter", "16"}, "needs '16_screen.m4a', which cannot be used"},
        {"demo clip without sound",
         [](const fs::path& resources) { testing::writeNumberedMovie(resources / "demo_face.mov", 10, 30, {64, 64}); },
         {"--camera", "demo"}, "the demo camera cannot play its clip: no sound in"},
        {"demo clip is a named pipe", [](const fs::path& resources) { replaceWithPipe(resources / "demo_face.mov"); },
         {"--camera", "demo"}, "demo_face.mov is a named pipe, not a regular file"},
        {"catalogue is a named pipe", [](const fs::path& resources) { replaceWithPipe(resources / "Filters.plist"); },
         {}, "Filters.plist could not be read (not a regular file)"},
        {"catalogue nested without end",
         [](const fs::path& resources) {
             std::ofstream catalogue(resources / "Filters.plist", std::ios::trunc);
             for (int i = 0; i < 200000; ++i) {
                 catalogue << "<array>";
             }
         },
         {}, "Filters.plist could not be read"},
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
        std::vector<std::string> arguments{"make", "--seconds", "1"};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        if (std::find(arguments.begin(), arguments.end(), "--camera") == arguments.end()) {
            arguments.insert(arguments.end(), {"--camera", "pattern"});
        }
        const auto result = testing::runProgram(testing::commandLineProgram(), arguments);
        ::setenv("ZANVIO_RESOURCES", bundle.c_str(), 1);
        ::unsetenv("ZANVIO_HOME");
        EXPECT_EQ(result.status, 2) << result.err;
        EXPECT_NE(result.err.find(c.mention), std::string::npos) << result.err;
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
        EXPECT_FALSE(fs::exists(folder / "home" / "tmp" / "zanvio_temp.mov")) << "nothing was recorded";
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

}  // namespace
}  // namespace zanvio
