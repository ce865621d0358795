// Names the program echoes come from the user and from files: whatever they hold, each line stays
// one line, and nothing reaches the terminal as a control sequence.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "base/os.h"
#include "tests/support/audio_test_support.h"
#include "tests/support/movie_fixture.h"
#include "tests/support/run_program.h"

namespace zanvio {
namespace {

namespace fs = std::filesystem;

// Counts line breaks, not pieces of text: a last line without its break is not counted, so a check
// for 1 also requires that the line is ended.
size_t lineCount(const std::string& text) {
    return static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
}

// A control byte anywhere but at a line's end, or a byte of the C1 range.
bool holdsControls(const std::string& text) {
    return std::any_of(text.begin(), text.end(), [](char c) {
        // Where char is signed, 0x9B would be -101 and every byte of a UTF-8 letter would pass as
        // smaller than 0x20, so the comparison is made on the unsigned value. 0x9B is the one-byte
        // form of the escape sequence that starts terminal commands.
        const auto byte = static_cast<unsigned char>(c);
        return (byte < 0x20 && c != '\n') || byte == 0x7F || byte == 0x9B;
    });
}

class EchoedNames : public ::testing::Test {
protected:
    // The folder is built before this body runs and removed after the destructor's body, so the
    // variable does not name the folder once it is gone.
    EchoedNames() { ::setenv("ZANVIO_HOME", (folder_ / "home").c_str(), 1); }
    ~EchoedNames() override { ::unsetenv("ZANVIO_HOME"); }

    audiotest::ScratchFolder folder_;
};

TEST_F(EchoedNames, EveryLineStaysOneLineWithItsNamesEscaped) {
    const fs::path picture = folder_ / "face.png";
    // The picture, movie and sound are real and readable, so a refused row fails because of the
    // name it tests and not because of its input.
    fs::copy_file(OperatingSystem::detect().resources / "demo_face.png", picture);
    const fs::path movie = folder_ / "face.mp4";
    testing::writeNumberedMovie(movie, 3, 30, {64, 112});
    // 0.2 s at 44100 samples per second are 8820 frames, the number the last row expects in its
    // line.
    const fs::path sound = audiotest::writeMono(folder_ / "speech.wav", audiotest::sine(220.0, 0.2, 44100.0), 44100);
    const std::string out = (folder_ / "out.png").string();
    struct Case {
        const char* label;
        std::vector<std::string> arguments;
        int status;
        std::string shown;  // as the line must show the name
    };
    // The arguments hold the raw bytes, while the expected texts have doubled backslashes and so
    // stand for the visible escapes. The literal with \x9b is split before its b because a hex
    // escape takes in every hex digit that follows, and b is one.
    const Case cases[] = {
        {"command", {"bad\x1b[2Jcmd"}, 2, "unknown command 'bad\\x1b[2Jcmd'"},
        {"distortion class", {"still", "--distortion", "Mug\nBig", "--in", picture, "--out", out}, 2, "'Mug\\nBig'"},
        {"unknown option", {"still", "--distortion", "MugBigNoseEffect", "--x\ny"}, 2, "'--x\\ny'"},
        {"number", {"still", "--distortion", "MugBigNoseEffect", "--rotation", "1\n2", "--in", picture, "--out", out}, 2,
         "not '1\\n2'"},
        {"file name", {"still", "--distortion", "MugBigNoseEffect", "--in", folder_ / "gone\x1b]0;t\x07.png", "--out", out}, 2,
         "gone\\x1b]0;t\\x07.png"},
        {"voice name", {"voice", "--name", "Chip\nmunk", "--in", sound, "--out", folder_ / "out.wav"}, 2, "'Chip\\nmunk'"},
        {"voice in a making", {"make", "--voice", "a\xc2\x9b" "b"}, 2, "'a\\xc2\\x9bb'"},
        {"clip distortion", {"clip", "--distortion", "a\tb", "--filter", "0", "--in", movie, "--out", folder_ / "out.mp4"}, 2,
         "'a\\tb'"},
        {"library name", {"library", "delete", "a\nb"}, 2, "'a\\nb'"},
        {"output named on success", {"voice", "--name", "Normal", "--in", sound, "--out", folder_ / "new\nline.wav"}, 0,
         "new\\nline.wav: 8820 frames"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const auto result = testing::runProgram(testing::commandLineProgram(), c.arguments);
        EXPECT_EQ(result.status, c.status) << result.err;
        // A success is reported on standard output and a refusal on the error stream, so the
        // single line is looked for where it belongs.
        const std::string& said = c.status == 0 ? result.out : result.err;
        EXPECT_EQ(lineCount(said), 1u) << said;
        EXPECT_NE(said.find(c.shown), std::string::npos) << said;
        // Both streams are searched together, so a control byte in the one not examined above is
        // caught too.
        EXPECT_FALSE(holdsControls(result.out + result.err)) << result.out << result.err;
    }
}

// The catalogue is a file too: its names are listed escaped, one line each.
TEST_F(EchoedNames, CatalogueNamesAreListedEscaped) {
    const fs::path bundle = OperatingSystem::detect().resources;
    const fs::path resources = folder_ / "resources";
    fs::create_directories(resources);
    std::ifstream shipped(bundle / "Filters.plist");
    std::string catalogue((std::istreambuf_iterator<char>(shipped)), std::istreambuf_iterator<char>());
    // Points the program at the test's catalogue for a single run and afterwards at the shipped
    // resources again. Both listings come from the same folder, so only the text of the catalogue
    // can make them differ.
    const auto listing = [&] {
        ::setenv("ZANVIO_RESOURCES", resources.c_str(), 1);
        const auto result = testing::runProgram(testing::commandLineProgram(), {"effects"});
        ::setenv("ZANVIO_RESOURCES", bundle.c_str(), 1);
        EXPECT_EQ(result.status, 0) << result.err;
        return result.out;
    };
    // The temporary stream closes at the end of the statement, so the program finds a completely
    // written catalogue.
    std::ofstream(resources / "Filters.plist") << catalogue;
    // The unchanged catalogue is listed first to learn how many lines are normal.
    const std::string shippedListing = listing();

    const std::string nose = "<string>Nose</string>";
    // Without this stop, a missing entry would make the replace below throw for a position outside
    // the text.
    ASSERT_NE(catalogue.find(nose), std::string::npos);
    // The character references become a real line break and an escape byte once the XML is parsed,
    // so the name carries both into the program. Only the first entry found is changed.
    catalogue.replace(catalogue.find(nose), nose.size(), "<string>No&#10;se&#x1B;[2J</string>");
    std::ofstream(resources / "Filters.plist") << catalogue;
    const std::string listed = listing();
    // A line break printed as it is would add a line to the listing, so an equal count shows that
    // it was escaped.
    EXPECT_EQ(lineCount(listed), lineCount(shippedListing));
    EXPECT_NE(listed.find("No\\nse\\x1b[2J"), std::string::npos) << listed;
    EXPECT_FALSE(holdsControls(listed));
}

}  // namespace
}  // namespace zanvio
