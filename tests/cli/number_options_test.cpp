/*
 * Feeds the command-line program a table of bad number texts, one run per row, and checks how it
 * refuses them. A row holds the full argument list and the option to be blamed. The still rows are
 * built by a small helper from a shared set of otherwise complete arguments, so the appended
 * option is what differs between them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/support/run_program.h"

namespace zanvio {
namespace {

// Every number option refuses what is not a number of its kind in its range, nan, the
// infinities and overflowing texts included, with one line naming the option and status 2,
// before anything is filmed, read or written.
TEST(NumberOptions, RefuseWhatIsNotANumberInRange) {
    struct Case {
        std::vector<std::string> words;
        const char* option;
    };
    const std::vector<std::string> still{"still", "--distortion", "MugSwirlEffect", "--in", "face.png", "--out",
                                         "out.png"};
    // Copies the shared words on every call, so one row's option never leaks into the next.
    const auto stillWith = [&](const char* option, const char* value) {
        std::vector<std::string> words = still;
        words.insert(words.end(), {option, value});
        return words;
    };
    // The texts fail in different ways: 1e300 still fits a double but is far out of range, 1e999
    // is beyond the largest double (about 1.8e308), and the twenty nines exceed a 64-bit integer.
    // "5s" begins with a valid number, so a parser that stops at the first odd character would
    // wrongly take it.
    const Case cases[] = {
        {{"make", "--seconds", "nan"}, "--seconds"},
        {{"make", "--seconds", "-nan"}, "--seconds"},
        {{"make", "--seconds", "inf"}, "--seconds"},
        {{"make", "--seconds", "infinity"}, "--seconds"},
        {{"make", "--seconds", "1e300"}, "--seconds"},
        {{"make", "--seconds", "1e999"}, "--seconds"},
        {{"make", "--seconds", "0.5"}, "--seconds"},
        {{"make", "--seconds", "5s"}, "--seconds"},
        {{"make", "--seconds", ""}, "--seconds"},
        {{"make", "--filter", "nan"}, "--filter"},
        {{"make", "--filter", "99999999999999999999"}, "--filter"},
        {stillWith("--time", "nan"), "--time"},
        {stillWith("--time", "inf"), "--time"},
        {stillWith("--time", "1e300"), "--time"},
        {stillWith("--time", "-1"), "--time"},
        {stillWith("--rotation", "2.5"), "--rotation"},
        {stillWith("--rotation", "1e300"), "--rotation"},
        {stillWith("--filter", "1.5"), "--filter"},
        {stillWith("--filter", "-inf"), "--filter"},
        {{"clip", "--distortion", "MugSwirlEffect", "--filter", "nan", "--in", "in.mp4", "--out", "out.mp4"},
         "--filter"},
        {{"sheet", "--in", "face.png", "--out", "sheet.png", "--rotation", "inf"}, "--rotation"},
    };
    for (const Case& c : cases) {
        const auto result = testing::runProgram(testing::commandLineProgram(), c.words);
        std::string command;
        for (const std::string& word : c.words) {
            // The quotes make an empty value visible in a failure's trace, as ''.
            command += " '" + word + "'";
        }
        SCOPED_TRACE(command);
        EXPECT_EQ(result.status, 2);
        EXPECT_NE(result.err.find(std::string(c.option) + " must be"), std::string::npos) << result.err;
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
        EXPECT_TRUE(result.out.empty()) << result.out;
    }
}

}  // namespace
}  // namespace zanvio
