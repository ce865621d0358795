/*
 * Writes usage events to a local log, one JSON object per line. logEvent() does nothing until
 * configure() has been called; then it builds the complete line in memory and appends it to the
 * file under a mutex. The file is opened and closed for each event, so no descriptor is kept
 * between calls.
 */
#include "services/app_analytics.h"

#include "base/log.h"
#include "base/os.h"
#include "base/utc_time.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <mutex>

namespace zanvio {
namespace {

// Atomic because events may be logged on one thread while another turns logging on.
std::atomic<bool>& configured() {
    static std::atomic<bool> flag{false};
    return flag;
}

std::mutex& appendMutex() {
    static std::mutex mutex;
    return mutex;
}

void appendJsonString(std::string& out, std::string_view text) {
    out += '"';
    for (const char c : text) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) {
                    char escaped[8];
                    std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
                    out += escaped;
                } else {
                    out += c;
                }
        }
    }
    out += '"';
}

// Appends one whole line with a single write, so lines from several threads or processes never mix.
bool appendLine(const std::filesystem::path& file, const std::string& line) {
    // O_APPEND moves to the end of the file as part of each write, which keeps other writers'
    // lines from being overwritten. A new file is readable by its owner only.
    const int descriptor = ::open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (descriptor < 0) {
        logWarning("Cannot write " + file.string() + ": " + std::strerror(errno));
        return false;
    }
    ssize_t written = 0;
    // An interrupted call that returns -1 has written nothing, so repeating it cannot duplicate
    // the line.
    do {
        written = ::write(descriptor, line.data(), line.size());
    } while (written < 0 && errno == EINTR);
    // A short write counts as failure and is not continued, since the rest could land after
    // another process's line.
    const bool complete = written == static_cast<ssize_t>(line.size());
    if (!complete) {
        logWarning("Cannot write " + file.string() + ": " + std::strerror(errno));
    }
    ::close(descriptor);
    return complete;
}

}  // namespace

void Analytics::configure() {
    configured() = true;
}

std::optional<std::filesystem::path> Analytics::logFile() {
    const std::optional<std::filesystem::path> logs = OperatingSystem::logsDirectory();
    if (!logs) {
        return std::nullopt;
    }
    return *logs / "analytics.log";
}

bool Analytics::logEvent(std::string_view name, const std::map<std::string, std::string>& parameters) {
    if (!configured() || name.empty()) {
        return false;
    }
    const std::optional<std::filesystem::path> file = logFile();
    if (!file) {
        return false;
    }
    std::string line = "{\"time\":";
    appendJsonString(line, utcTimestamp(std::chrono::system_clock::now()));
    line += ",\"event\":";
    appendJsonString(line, name);
    line += ",\"parameters\":{";
    bool first = true;
    // The map is sorted, so parameters appear in key order, and their values are written as JSON
    // strings even when they look like numbers.
    for (const auto& [key, value] : parameters) {
        if (!first) {
            line += ',';
        }
        first = false;
        appendJsonString(line, key);
        line += ':';
        appendJsonString(line, value);
    }
    line += "}}\n";
    // Taken only once the line is ready, so threads wait for each other's file access and not for
    // the formatting.
    std::lock_guard lock(appendMutex());
    return appendLine(*file, line);
}

}  // namespace zanvio
