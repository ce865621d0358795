#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zanvio {

// How much a console line matters: a user reads warnings and errors; the rest is for following
// what the program does.
enum class LogLevel { debug, info, warning, error };

// The system's console lines, one line per call, at their level.
void logDebug(std::string_view line);
void logLine(std::string_view line);  // an information line
void logWarning(std::string_view line);
void logError(std::string_view line);

// Formats like snprintf into a std::string.
std::string formatString(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The lowest level written to standard error (by default every level). Sinks receive every level.
void setLogThreshold(LogLevel lowest);

// Redirects log lines (tests capture them). Returns the previous sink; an empty sink means stderr.
using LogSink = std::function<void(LogLevel, std::string_view)>;
LogSink setLogSink(LogSink sink);
// What the empty sink does with a line: standard error, from the threshold up, as one line with
// its control characters escaped. For a sink that watches the lines and passes them on.
void writeConsoleLine(LogLevel level, std::string_view line);

// Captures every log line while alive, restoring the previous sink afterwards.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> lines() const;
    bool contains(std::string_view fragment) const;
    // The lines logged at level.
    std::vector<std::string> linesAt(LogLevel level) const;

private:
    struct State;
    std::shared_ptr<State> state_;
    LogSink previous_;
};

}  // namespace zanvio
