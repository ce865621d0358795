/*
 * Lets sessions end in different ways in child processes, then starts one in the parent to see
 * what they left on disk. Configuring creates a marker file and ending the session removes it, so
 * a marker found at the next start means that the earlier session vanished, and a report is
 * written then. A crash that can still be handled writes its report on the spot and takes the
 * marker away, which keeps the next start from reporting it twice.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "base/log.h"
#include "base/os.h"
#include "services/crash_reporter.h"
#include "tests/support/temporary_folder.h"

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

namespace zanvio {
namespace {

namespace fs = std::filesystem;

// Death tests: each earlier session runs in a child process that ends the way a real one would.
class CrashReporterDeathTest : public ::testing::Test {
protected:
    // Runs while folder_ and os_ still exist, so the marker of a session left open is removed from
    // the right place.
    void TearDown() override { CrashReporter::endSession(); }

    // Returns the full text of the reports, or nothing if the folder is missing. Directory order
    // is unspecified, so tests read the text only after checking that there is exactly one.
    std::vector<std::string> reports() const {
        std::vector<std::string> texts;
        const fs::path folder = folder_ / "Logs" / "crash-reports";
        if (!fs::is_directory(folder)) {
            return texts;
        }
        for (const auto& entry : fs::directory_iterator(folder)) {
            std::ifstream stream(entry.path());
            texts.emplace_back(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
            EXPECT_TRUE(entry.path().filename().string().starts_with("crash-")) << entry.path();
        }
        return texts;
    }

    fs::path marker() const { return folder_ / "Logs" / "session.running"; }

    testing::TemporaryFolder folder_;
    ScopedOsEnvironment os_{OsEnvironment{folder_.path(), folder_.path(), "x86_64", 2}};
    LogCapture log_;
};

TEST_F(CrashReporterDeathTest, ASessionThatVanishedIsReportedAtTheNextStart) {
    // The child's memory is lost with it and only its files remain. _Exit skips exit handlers and
    // static destructors, so no cleanup can end the session on the way out.
    EXPECT_EXIT(
        {
            CrashReporter::configure();
            std::_Exit(0);  // gone without endSession, as after a kill or a power cut
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_TRUE(fs::exists(marker()));
    EXPECT_TRUE(reports().empty());

    // Plays the next start: it turns the old marker into a report and sets a marker for its own
    // session.
    CrashReporter::configure();
    const std::vector<std::string> found = reports();
    ASSERT_EQ(found.size(), 1u);
    EXPECT_TRUE(log_.contains("Crash report written: "));
    EXPECT_NE(found[0].find("Session started: 20"), std::string::npos) << found[0];
    EXPECT_NE(found[0].find("did not end cleanly"), std::string::npos) << found[0];
    EXPECT_TRUE(fs::exists(marker())) << "this session is running now";

    CrashReporter::endSession();
    EXPECT_FALSE(fs::exists(marker()));
    CrashReporter::configure();
    EXPECT_EQ(reports().size(), 1u) << "the same session is reported once";
}

// Reports tell what a session did: their folder is the user's alone, whatever the umask.
TEST_F(CrashReporterDeathTest, TheReportsFolderIsPrivate) {
    // With a umask of 0 no permission bits are masked off, so 0700 must come from the code itself.
    // The umask belongs to the whole process and is restored before an assertion can leave the
    // test.
    const mode_t saved = ::umask(0);
    const auto reportsFolder = CrashReporter::reportsDirectory();
    ::umask(saved);
    ASSERT_TRUE(reportsFolder);
    for (const fs::path& folder : {folder_ / "Logs", *reportsFolder}) {
        struct stat status {};
        ASSERT_EQ(::stat(folder.c_str(), &status), 0) << folder;
        // The mask drops the file type but keeps the setuid, setgid and sticky bits, which must be
        // clear too.
        EXPECT_EQ(status.st_mode & 07777, 0700u) << folder;
    }
}

TEST_F(CrashReporterDeathTest, ACleanSessionLeavesNoReport) {
    EXPECT_EXIT(
        {
            CrashReporter::configure();
            CrashReporter::endSession();
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_FALSE(fs::exists(marker()));
    CrashReporter::configure();
    EXPECT_TRUE(reports().empty());
}

TEST_F(CrashReporterDeathTest, AFatalEndWritesItsOwnReportOnce) {
    struct Case {
        const char* ending;
        void (*crash)();
        const char* reason;
    };
    const Case cases[] = {
        {"uncaught exception",
         [] {
             // Terminating inside the handler keeps the exception current, so its message can
             // still be read. If it escaped the statement, the death test would catch it instead.
             try {
                 throw std::runtime_error("the cup is empty");
             } catch (...) {
                 std::terminate();
             }
         },
         "Ended by uncaught exception: the cup is empty"},
        {"segmentation fault", [] { std::raise(SIGSEGV); }, "Ended by signal 11 (SIGSEGV)"},
        {"abort", [] { std::abort(); }, "(SIGABRT)"},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.ending);
        // Reports add up in this folder; without the removal the second case would find two
        // instead of one.
        fs::remove_all(folder_ / "Logs");
        EXPECT_DEATH(
            {
                CrashReporter::configure();
                testCase.crash();
            },
            "");
        EXPECT_FALSE(fs::exists(marker())) << "the crash is already reported";
        std::vector<std::string> found = reports();
        // Terminating normally goes on to raise SIGABRT, so a single report also shows that one
        // crash is not written down twice.
        ASSERT_EQ(found.size(), 1u);
        EXPECT_NE(found[0].find(testCase.reason), std::string::npos) << found[0];

        CrashReporter::configure();
        EXPECT_EQ(reports().size(), 1u) << "no second report at the next start";
        CrashReporter::endSession();
    }
}

}  // namespace
}  // namespace zanvio
