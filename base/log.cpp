/*
 * Sends log calls to an installed sink, or to standard error when the sink is empty. The level
 * functions go through writeLine, which holds one mutex while it picks the destination and
 * delivers the line, so their lines do not mix across threads. The same mutex guards changes to
 * the sink and the threshold. LogCapture builds on setLogSink: it swaps in a sink that stores
 * lines and puts the former one back when destroyed.
 */
#include "base/log.h"

#include <cstdarg>
#include <cstdio>
#include <memory>
#include <mutex>
#include <vector>

#include "base/shown_text.h"

namespace zanvio {
namespace {

std::mutex& sinkMutex() {
    static std::mutex mutex;
    return mutex;
}

LogSink& currentSink() {
    static LogSink sink;
    return sink;
}

LogLevel& threshold() {
    static LogLevel lowest = LogLevel::debug;
    return lowest;
}

std::string_view prefixOf(LogLevel level) {
    switch (level) {
        case LogLevel::warning: return "warning: ";
        case LogLevel::error: return "error: ";
        default: return {};
    }
}

std::string vformat(const char* format, va_list args) {
    va_list copy;
    va_copy(copy, args);
    // The first pass only measures. It uses up the argument list it is given, so it works on a
    // copy and leaves args for the second pass.
    const int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (length <= 0) {
        return {};
    }
    std::string text(static_cast<size_t>(length), '\0');
    // The limit counts the terminating zero, which lands on the string's own terminator: for "abc"
    // the length is 3 and the limit 4.
    std::vsnprintf(text.data(), text.size() + 1, format, args);
    return text;
}

void writeLine(LogLevel level, std::string_view line) {
    std::lock_guard lock(sinkMutex());
    if (currentSink()) {
        // The sink runs with the mutex held, so it must not log or change the sink or threshold:
        // the mutex is not recursive. It may call writeConsoleLine, which takes no lock.
        currentSink()(level, line);
        return;
    }
    writeConsoleLine(level, line);
}

}  // namespace

void writeConsoleLine(LogLevel level, std::string_view line) {
    if (level < threshold()) {
        return;
    }
    // Standard error: standard output carries what a command answers.
    const std::string_view prefix = prefixOf(level);
    // Names inside a line come from files and users: they never break the line or reach the terminal.
    const std::string shown = shownText(line);
    std::fwrite(prefix.data(), 1, prefix.size(), stderr);
    std::fwrite(shown.data(), 1, shown.size(), stderr);
    std::fputc('\n', stderr);
    std::fflush(stderr);
}

void logDebug(std::string_view line) {
    writeLine(LogLevel::debug, line);
}

void logLine(std::string_view line) {
    writeLine(LogLevel::info, line);
}

void logWarning(std::string_view line) {
    writeLine(LogLevel::warning, line);
}

void logError(std::string_view line) {
    writeLine(LogLevel::error, line);
}

void setLogThreshold(LogLevel lowest) {
    std::lock_guard lock(sinkMutex());
    threshold() = lowest;
}

std::string formatString(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string text = vformat(format, args);
    va_end(args);
    return text;
}

LogSink setLogSink(LogSink sink) {
    std::lock_guard lock(sinkMutex());
    LogSink previous = std::move(currentSink());
    currentSink() = std::move(sink);
    return previous;
}

struct LogCapture::State {
    mutable std::mutex mutex;
    std::vector<std::pair<LogLevel, std::string>> lines;
};

LogCapture::LogCapture() : state_(std::make_shared<State>()) {
    // The sink holds its own share of the state and does not refer to this object.
    previous_ = setLogSink([state = state_](LogLevel level, std::string_view line) {
        std::lock_guard lock(state->mutex);
        state->lines.emplace_back(level, line);
    });
}

LogCapture::~LogCapture() {
    // Overlapping captures must end in the reverse order of their start, or an older sink is put
    // back over a newer one.
    setLogSink(std::move(previous_));
}

std::vector<std::string> LogCapture::lines() const {
    std::lock_guard lock(state_->mutex);
    std::vector<std::string> texts;
    for (const auto& [level, line] : state_->lines) {
        texts.push_back(line);
    }
    return texts;
}

std::vector<std::string> LogCapture::linesAt(LogLevel level) const {
    std::lock_guard lock(state_->mutex);
    std::vector<std::string> texts;
    for (const auto& [lineLevel, line] : state_->lines) {
        if (lineLevel == level) {
            texts.push_back(line);
        }
    }
    return texts;
}

bool LogCapture::contains(std::string_view fragment) const {
    std::lock_guard lock(state_->mutex);
    for (const auto& [level, line] : state_->lines) {
        if (line.find(fragment) != std::string::npos) {
            return true;
        }
    }
    return false;
}

}  // namespace zanvio
