#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>

#include "tests/support/movie_fixture.h"
#include "tests/support/run_program.h"
#include "tests/support/temporary_folder.h"

namespace zanvio {
namespace {

namespace fs = std::filesystem;

size_t lineCount(const std::string& text) {
    return static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
}

class LibraryCommand : public ::testing::Test {
protected:
    LibraryCommand() {
        ::setenv("ZANVIO_HOME", home_.path().c_str(), 1);
        fs::create_directories(documents_);
        testing::writeNumberedMovie(documents_ / "100_Zanvio.mp4", 3, 30, ImageSize{32, 48});
        testing::writeNumberedMovie(documents_ / "200_Zanvio\nfake.mp4", 3, 30, ImageSize{32, 48});
        testing::writeNumberedMovie(documents_ / "300_Zanvio\tcopied.mp4", 3, 30, ImageSize{32, 48});
        std::ofstream(documents_ / "notes.txt") << "the user's notes";
    }
    ~LibraryCommand() override { ::unsetenv("ZANVIO_HOME"); }

    testing::ProgramResult library(const std::vector<std::string>& words) {
        std::vector<std::string> arguments{"library"};
        arguments.insert(arguments.end(), words.begin(), words.end());
        return testing::runProgram(testing::commandLineProgram(), arguments);
    }

    testing::TemporaryFolder home_;
    fs::path documents_ = home_ / "Documents";
};

// Names and lengths come from the movies' headers: no picture is decoded, so a file that is no
// movie is passed over without an error; with --verbose its line goes to stderr, apart.
TEST_F(LibraryCommand, ListsOneMoviePerLineWithLogsApart) {
    const auto listed = library({"list"});
    ASSERT_EQ(listed.status, 0) << listed.err;
    EXPECT_EQ(lineCount(listed.out), 3u) << listed.out;
    EXPECT_NE(listed.out.find("200_Zanvio\\nfake.mp4  0.10 s"), std::string::npos) << listed.out;
    EXPECT_EQ(listed.err, "");

    const auto verbose = library({"list", "--verbose"});
    EXPECT_EQ(verbose.out, listed.out);
    EXPECT_NE(verbose.err.find("notes.txt is not a movie"), std::string::npos) << verbose.err;
}

TEST_F(LibraryCommand, DeletesOnlyWhatTheListShows) {
    struct Case {
        std::string name;
        int status;
        fs::path gone;  // empty: nothing may go
    };
    const Case cases[] = {
        {"notes.txt", 2, {}},  // not a movie: the list does not show it
        {"../Documents/100_Zanvio.mp4", 2, {}},
        {"200_Zanvio\nfake.mp4", 2, {}},  // the list shows it escaped
        {"200_Zanvio\\nfake.mp4", 0, documents_ / "200_Zanvio\nfake.mp4"},
        {"100_Zanvio.mp4", 0, documents_ / "100_Zanvio.mp4"},
        {(documents_ / "300_Zanvio\\tcopied.mp4").string(), 0, documents_ / "300_Zanvio\tcopied.mp4"},  // the listed path
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto result = library({"delete", c.name});
        EXPECT_EQ(result.status, c.status) << result.err;
        EXPECT_TRUE(fs::exists(documents_ / "notes.txt"));
        if (!c.gone.empty()) {
            EXPECT_FALSE(fs::exists(c.gone));
        }
    }
    EXPECT_EQ(lineCount(library({"list"}).out), 0u);
}

}  // namespace
}  // namespace zanvio
