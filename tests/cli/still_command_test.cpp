/*
 * Tests the still command on small pictures in a folder of its own, and the effects listing
 * without any fixture. One still test checks the size of a rotated result. The other runs a table
 * of bad arguments and files and expects status 2, one closing error line and no output left
 * behind, not even a hidden partial file.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "media/picture_file.h"
#include "tests/support/gpu_reference.h"
#include "tests/support/run_program.h"

namespace zanvio {
namespace {

namespace fs = std::filesystem;

class StillCommand : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run side by side out of each other's folder.
        // Tests within one process reuse the name, which works because TearDown removes the folder
        // after each.
        folder_ = fs::temp_directory_path() / ("zanvio-still-" + std::to_string(::getpid()));
        fs::create_directories(folder_);
        picture_ = folder_ / "face.png";
        writePng(testing::smoothPattern(48, 80), picture_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    static testing::ProgramResult still(const std::vector<std::string>& arguments) {
        std::vector<std::string> words{"still"};
        words.insert(words.end(), arguments.begin(), arguments.end());
        return testing::runProgram(testing::commandLineProgram(), words);
    }

    fs::path folder_;
    fs::path picture_;
};

TEST_F(StillCommand, WritesAPictureOfTheOutputSize) {
    const fs::path out = folder_ / "out.png";
    const auto result = still({"--distortion", "MugBigNoseEffect", "--rotation", "2", "--in", picture_, "--out", out});
    ASSERT_EQ(result.status, 0) << result.err;
    const RgbaImage written = loadPicture(out);
    // The input is 48 wide and 80 high; rotation 2 turns it on its side, so width and height
    // change places.
    EXPECT_EQ(written.width, 80);
    EXPECT_EQ(written.height, 48);
}

TEST_F(StillCommand, BadInputGetsOneLineAndStatusTwo) {
    std::ofstream(folder_ / "notes.txt") << "not a picture";
    const fs::path out = folder_ / "out.png";
    const std::string picture = picture_;
    const std::string pipe = folder_ / "pipe.png";
    // Nothing holds the pipe's other end, so a plain blocking open of it would wait forever. The
    // program has to look at the kind of file first, for input and output alike.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    struct Case {
        std::vector<std::string> arguments;
        const char* mentions;
    };
    const Case cases[] = {
        {{"--distortion", "MugNoSuchEffect", "--in", picture, "--out", out}, "MugNoSuchEffect"},
        {{"--distortion", "AudioEffect", "--in", picture, "--out", out}, "AudioEffect"},
        {{"--distortion", "MugSwirlEffect", "--in", folder_ / "missing.png", "--out", out}, "missing.png"},
        {{"--distortion", "MugSwirlEffect", "--in", folder_ / "notes.txt", "--out", out}, "notes.txt"},
        {{"--distortion", "MugSwirlEffect", "--in", pipe, "--out", out}, "pipe.png is a named pipe"},
        {{"--distortion", "MugSwirlEffect", "--in", picture, "--out", pipe}, "pipe.png is a named pipe"},
        {{"--distortion", "MugSwirlEffect", "--in", picture, "--out", folder_ / "no" / "such" / "out.png"}, "out.png"},
        {{"--distortion", "MugSwirlEffect", "--rotation", "8", "--in", picture, "--out", out}, "--rotation"},
        {{"--distortion", "MugSwirlEffect", "--rotation", "two", "--in", picture, "--out", out}, "--rotation"},
        {{"--distortion", "MugSwirlEffect", "--in", picture}, "--out"},
        {{"--distortion", "MugSwirlEffect", "--in", picture, "--out", out, "--sparkle"}, "--sparkle"},
    };
    for (const auto& testCase : cases) {
        const auto result = still(testCase.arguments);
        SCOPED_TRACE(testCase.mentions);
        EXPECT_EQ(result.status, 2);
        EXPECT_NE(result.err.find(testCase.mentions), std::string::npos) << result.err;
        // Log lines share standard error; the program's own word is one line, the last.
        const std::string lastLine = result.err.substr(result.err.rfind('\n', result.err.size() - 2) + 1);
        EXPECT_TRUE(lastLine.starts_with("zanvio still: ")) << result.err;
        // The prefix must first occur where the last line starts, so no earlier line carries it.
        // For "log\nzanvio still: x\n", 20 characters long, the last line has 16 and the prefix is
        // found at 4 = 20 - 16.
        EXPECT_EQ(result.err.find("zanvio still: "), result.err.size() - lastLine.size()) << result.err;
        // The rows share this output path, so a file left by one row would also fail the rows
        // after it.
        EXPECT_FALSE(fs::exists(out));
    }
    // Looks once, after all rows, for names starting with a dot in the folder itself; it does not
    // descend into subfolders.
    for (const auto& entry : fs::directory_iterator(folder_)) {
        EXPECT_NE(entry.path().filename().string().front(), '.') << "left a partial file " << entry.path();
    }
}

TEST(EffectsCommand, ListsTheCatalogue) {
    const auto result = testing::runProgram(testing::commandLineProgram(), {"effects"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_NE(result.out.find("MugSwirlEffect"), std::string::npos);
    EXPECT_NE(result.out.find("Voices (12)"), std::string::npos);
    EXPECT_NE(result.out.find("15_chromakey.m4a"), std::string::npos);
}

}  // namespace
}  // namespace zanvio
