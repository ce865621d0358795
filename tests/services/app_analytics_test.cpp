/*
 * Logs events into a temporary folder and reads the file back, checking that accepted events
 * become one JSON line each, in call order, and that an event without a name leaves none.
 */
#include <gtest/gtest.h>

#include "base/os.h"
#include "services/app_analytics.h"
#include "tests/support/temporary_folder.h"

#include <fstream>
#include <string>
#include <vector>

namespace zanvio {
namespace {

std::vector<std::string> linesOf(const std::filesystem::path& file) {
    std::vector<std::string> lines;
    std::ifstream stream(file);
    for (std::string line; std::getline(stream, line);) {
        lines.push_back(line);
    }
    return lines;
}

TEST(AnalyticsLog, AppendsOneJsonLinePerEvent) {
    testing::TemporaryFolder folder;
    ScopedOsEnvironment os(OsEnvironment{folder.path(), folder.path(), "x86_64", 2});
    // Runs after the environment is replaced, so that the log path resolves below the temporary
    // folder.
    Analytics::configure();

    EXPECT_TRUE(Analytics::logEvent("deletingapp_icon"));
    EXPECT_TRUE(Analytics::logEvent("shared", {{"voice", "Robot"}, {"note", "said \"hi\"\\\n\tbye\x01"}}));
    EXPECT_FALSE(Analytics::logEvent(""));

    const std::filesystem::path file = folder / "Logs" / "analytics.log";
    EXPECT_EQ(Analytics::logFile(), file);
    const std::vector<std::string> lines = linesOf(file);
    ASSERT_EQ(lines.size(), 2u);
    const std::string stamp = R"("time":"20)";
    EXPECT_EQ(lines[0].find("{" + stamp), 0u) << lines[0];
    EXPECT_NE(lines[0].find(R"(Z","event":"deletingapp_icon","parameters":{}})"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find(R"("event":"shared","parameters":{"note":"said \"hi\"\\\n\tbye\u0001","voice":"Robot"}})"),
              std::string::npos)
        << lines[1];
}

}  // namespace
}  // namespace zanvio
