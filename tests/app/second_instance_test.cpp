// A second start of the app on the same home never takes the running app's socket: an automated
// one is refused and leaves the socket in place, and a quick action started afterwards still
// reaches the running app, which shows its screen.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "tests/support/app_session.h"

namespace zanvio {
namespace {

namespace fs = std::filesystem;

// The running app's socket in its runtime folder (the home, in a session).
fs::path socketIn(const fs::path& folder) {
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.is_socket() && entry.path().filename().string().starts_with("zanvio-app-")) {
            return entry.path();
        }
    }
    return {};
}

TEST(SecondInstance, IsRefusedOrHandsOverAndTheFirstKeepsItsSocket) {
    testing::AppSession app;
    app.markSetUp();
    // The first waits for the quick action handed to it, then ends.
    auto first = app.start({"--camera", "pattern", "--automate", "expect HomeVC 30; expect HoldUpVC 60; quit"});
    fs::path socket;
    for (int tries = 0; tries < 300 && socket.empty(); ++tries) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        socket = socketIn(app.home());
    }
    ASSERT_FALSE(socket.empty()) << "the first app never listened";

    const auto second = app.run("wait 1; quit", {"--camera", "pattern"});
    EXPECT_EQ(second.status, 1) << second.err;
    EXPECT_NE(second.err.find("another Zanvio app runs for"), std::string::npos) << second.err;
    EXPECT_TRUE(fs::is_socket(socket)) << "the second took the first one's socket away";

    // A third that took the first one's place would run on: it is given a minute.
    const auto third = app.start({"--shortcut", "delete_app"})->wait(std::chrono::minutes(1));
    EXPECT_EQ(third.status, 0) << third.err;

    const auto firstEnded = first->wait(std::chrono::minutes(2));
    EXPECT_EQ(firstEnded.status, 0) << "the quick action did not reach the first app: " << firstEnded.err;
}

}  // namespace
}  // namespace zanvio
