#pragma once

#include <filesystem>
#include <optional>

namespace zanvio {

// Crash reports kept on this machine only, in Logs/crash-reports/. A running session leaves a
// marker file; a marker still there at the next start means that session died, and becomes a
// report. std::terminate and fatal signals write their report at once.
class CrashReporter {
public:
    // Reports a previous session that did not end cleanly, marks this one as running and installs
    // the handlers. A second call while a session runs does nothing.
    static void configure();

    // A clean exit: removes the marker and puts the previous handlers back.
    static void endSession();

    // The name the settings screen gives the service.
    static constexpr const char* kServiceName = "Zanvio Crash Reports";

    // Writes a report that says it was asked for, to check that reports arrive; its path, or
    // nothing when it cannot be written.
    static std::optional<std::filesystem::path> recordTestReport();

    // Where reports go; nothing when there is no Zanvio home.
    static std::optional<std::filesystem::path> reportsDirectory();
};

}  // namespace zanvio
