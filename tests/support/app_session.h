#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/run_program.h"
#include "tests/support/temporary_folder.h"

namespace zanvio::testing {

// The real application on a virtual X display with a home folder of its own, driven by an
// automation script (see app/automation.h).
class AppSession {
public:
    // A user who finished the introduction earlier: the app opens on the home screen.
    void markSetUp() const;
    // Answers the app's access questions as if asked before.
    void grantAccess(const std::vector<std::string>& kinds) const;

    ProgramResult run(const std::string& script, const std::vector<std::string>& options = {}) const;
    // The app started with these arguments (a script, if any, among them), running beside the test.
    std::unique_ptr<RunningProgram> start(const std::vector<std::string>& arguments) const;
    // The language the app is started in ("en", "de"); the machine's when empty.
    void setLanguage(std::string language) { language_ = std::move(language); }

    const std::filesystem::path& home() const { return home_.path(); }
    std::string storedDefaults() const;

private:
    TemporaryFolder home_;
    std::string language_;
};

// Steps that take a set-up user from the home screen to the capture screen with clicks alone.
std::string clickToCaptureScreen();

}  // namespace zanvio::testing
