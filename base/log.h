#pragma once

#include <functional>
#include <string>
#include <memory>
#include <string_view>
#include <vector>

namespace zanvio {

// The system's console lines: plain text, one line per call, no levels.
void logLine(std::string_view line);

// printf-style formatting for the fixed console texts ("%zd", "%@"-free forms).
void logFormat(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Formats like snprintf into a std::string.
std::string formatString(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Redirects log lines (tests capture them). Returns the previous sink; an empty sink means stderr.
using LogSink = std::function<void(std::string_view)>;
LogSink setLogSink(LogSink sink);

// Captures every log line while alive, restoring the previous sink afterwards.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> lines() const;
    bool contains(std::string_view fragment) const;

private:
    struct State;
    std::shared_ptr<State> state_;
    LogSink previous_;
};

}  // namespace zanvio
