/*
 * Checks which log lines reach standard error at a given threshold and which a LogCapture keeps.
 * The first test sends stderr to a file while a function logs, then reads the file back; the
 * second captures the same four lines in memory. Both set the threshold back to debug for the
 * tests that follow.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "base/log.h"
#include "tests/support/temporary_folder.h"

namespace zanvio {
namespace {

// What the lines logged by write() put on standard error with the lowest level shown.
std::string standardErrorOf(LogLevel lowest, void (*write)()) {
    testing::TemporaryFolder folder;
    const std::string file = (folder / "stderr.txt").string();
    std::fflush(stderr);
    // Keeps the real standard error open under a second number, because freopen closes the one in
    // use.
    const int saved = ::dup(STDERR_FILENO);
    EXPECT_NE(std::freopen(file.c_str(), "w", stderr), nullptr);
    setLogThreshold(lowest);
    write();
    setLogThreshold(LogLevel::debug);
    // The text must reach the file before the descriptor is switched back, or it would end up on
    // the real standard error and be missing here.
    std::fflush(stderr);
    ::dup2(saved, STDERR_FILENO);
    ::close(saved);
    std::ifstream written(file);
    std::stringstream text;
    text << written.rdbuf();
    return text.str();
}

void oneLineOfEachLevel() {
    // One line per level, lowest first. Only warnings and errors get a prefix on standard error,
    // as the expected texts show.
    logDebug("the chain is built");
    logLine("AssetExport: Success");
    logWarning("No font file for Avenir");
    logError("assetExport: Failed no space");
}

TEST(Log, StandardErrorShowsTheLevelsFromTheThresholdOnWithTheirNames) {
    EXPECT_EQ(standardErrorOf(LogLevel::warning, oneLineOfEachLevel),
              "warning: No font file for Avenir\nerror: assetExport: Failed no space\n");
    EXPECT_EQ(standardErrorOf(LogLevel::debug, oneLineOfEachLevel),
              "the chain is built\nAssetExport: Success\nwarning: No font file for Avenir\n"
              "error: assetExport: Failed no space\n");
}

TEST(Log, ACaptureKeepsEveryLevelWhateverTheThreshold) {
    // Must exist before the lines are logged, since it is what collects them.
    LogCapture log;
    setLogThreshold(LogLevel::error);
    oneLineOfEachLevel();
    setLogThreshold(LogLevel::debug);
    EXPECT_EQ(log.lines().size(), 4u);
    EXPECT_EQ(log.linesAt(LogLevel::debug), std::vector<std::string>{"the chain is built"});
    EXPECT_EQ(log.linesAt(LogLevel::error), std::vector<std::string>{"assetExport: Failed no space"});
}

}  // namespace
}  // namespace zanvio
