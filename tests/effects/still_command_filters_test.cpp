/*
 * Runs the program's still command on a small picture and checks what comes back. The fixture
 * writes a fresh input picture for each test and builds the argument list; the tests add options
 * and look at the exit status, the error text and the output file. One test compares pixels
 * rendered at different times, the other walks a table of bad calls, switching ZANVIO_RESOURCES
 * between the shipped resources and a bundle with files left out.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

#include "base/os.h"
#include "media/picture_file.h"
#include "tests/support/gpu_reference.h"
#include "tests/support/movie_fixture.h"
#include "tests/support/run_program.h"

namespace zanvio {
namespace {

namespace fs = std::filesystem;

class EffectGraphStillCommand : public ::testing::Test {
protected:
    void SetUp() override {
        picture_ = folder_.path() / "face.png";
        writePng(testing::smoothPattern(36, 64), picture_);
    }

    // Input, output and distortion are fixed here, so a call with no options is still a complete
    // command line.
    testing::ProgramResult still(const std::vector<std::string>& options, const fs::path& out) const {
        std::vector<std::string> words{"still", "--distortion", "NormalEffect", "--in", picture_, "--out", out};
        words.insert(words.end(), options.begin(), options.end());
        return testing::runProgram(testing::commandLineProgram(), words);
    }

    testing::TemporaryFolder folder_;
    fs::path picture_;
};

TEST_F(EffectGraphStillCommand, AMovieFilterShowsTheOverlayFrameOfTheChosenTime) {
    const auto render = [&](const std::vector<std::string>& options, const char* name) {
        const fs::path out = folder_.path() / name;
        const auto result = still(options, out);
        EXPECT_EQ(result.status, 0) << result.err;
        // A failed run gives an empty vector instead of loading a file that may not exist. The
        // check above is an EXPECT because an ASSERT cannot stand in a lambda that returns a
        // value.
        return result.status == 0 ? loadPicture(out).pixels : std::vector<uint8_t>{};
    };
    const auto plain = render({}, "plain.png");
    const auto early = render({"--filter", "13", "--time", "0.4"}, "early.png");
    const auto again = render({"--filter", "13", "--time", "0.4"}, "again.png");
    const auto later = render({"--filter", "13", "--time", "1.7"}, "later.png");
    const auto thumb = render({"--filter", "13", "--thumb"}, "thumb.png");
    EXPECT_EQ(plain, loadPicture(picture_).pixels) << "no filter: the picture passes unchanged";
    EXPECT_EQ(early, again) << "the same moment renders the same picture";
    EXPECT_NE(early, later);
    EXPECT_NE(early, plain);
    EXPECT_NE(thumb, plain);
}

TEST_F(EffectGraphStillCommand, BadFiltersTimesAndMissingAssetsGetOneLine) {
    // A bundle holding the catalogue but not the movie of filter 3.
    const fs::path bundle = folder_.path() / "bundle";
    fs::create_directories(bundle);
    fs::copy_file(OperatingSystem::resourcesDirectory() / "Filters.plist", bundle / "Filters.plist");

    const fs::path out = folder_.path() / "out.png";
    struct Case {
        std::vector<std::string> options;
        const char* mentions;
        // Left off for the bad numbers, so that they meet complete resources and the option itself
        // is what has to be reported.
        bool strippedBundle = false;
    };
    const Case cases[] = {
        {{"--filter", "99"}, "99"},
        {{"--filter", "three"}, "--filter"},
        {{"--filter", "3", "--time", "-1"}, "--time"},
        {{"--filter", "3", "--time", "soon"}, "--time"},
        {{"--filter", "3"}, "03_multiply.mov", true},
        {{"--filter", "3", "--thumb"}, "03_multiply_thumb.jpg", true},
        {{"--filter", "7"}, "07_lookup.png", true},
    };
    // Kept before the loop changes the variable, so that the last line can put this directory
    // back.
    const std::string shipped = OperatingSystem::resourcesDirectory().string();
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.mentions);
        setenv("ZANVIO_RESOURCES", (testCase.strippedBundle ? bundle.string() : shipped).c_str(), 1);
        const auto result = still(testCase.options, out);
        EXPECT_EQ(result.status, 2);
        EXPECT_NE(result.err.find(testCase.mentions), std::string::npos) << result.err;
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
        // The cases share one output path, so a file written by one would also fail those after
        // it.
        EXPECT_FALSE(fs::exists(out));
    }
    setenv("ZANVIO_RESOURCES", shipped.c_str(), 1);
}

}  // namespace
}  // namespace zanvio
