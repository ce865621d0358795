/*
 * Turns sessions that end badly into text reports by two routes. While a session runs, a fatal
 * signal or std::terminate writes the report at once and deletes the session's marker file. If
 * neither gets to do so, as after a kill or power loss, the marker is still there at the next
 * configure, which writes the report then. Both routes build the same file name from the session's
 * start time and process id, so one session gets one report. configure and endSession share the
 * state below under one mutex; the handlers read it without locking.
 */
#include "services/crash_reporter.h"

#include "base/atomic_file.h"
#include "base/log.h"
#include "base/os.h"
#include "base/utc_time.h"

#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <exception>
#include <fstream>
#include <mutex>
#include <span>
#include <string>

namespace zanvio {
namespace fs = std::filesystem;
namespace {

constexpr const char* kMarkerName = "session.running";
constexpr std::array kFatalSignals = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

// Everything the signal handler touches is prepared here beforehand: it may only call
// async-signal-safe functions, so it neither allocates nor formats through the C library.
char reportPath[PATH_MAX];
char partialPath[PATH_MAX];
char markerPath[PATH_MAX];
char reportHeader[512];
// Set before a report is begun, so that a second fatal signal during the writing, or the SIGABRT
// that ends onTerminate, does not start another. sig_atomic_t is the type a signal handler may
// write.
volatile sig_atomic_t reported = 0;
// Slot i holds the action that was in place for kFatalSignals[i]; installing, removing and
// restoring all rely on the two arrays keeping the same order.
std::array<struct sigaction, kFatalSignals.size()> previousActions{};

bool active = false;
bool signalsInstalled = false;
std::terminate_handler previousTerminate = nullptr;

fs::path& sessionMarker() {
    static fs::path marker;
    return marker;
}

std::mutex& sessionMutex() {
    static std::mutex mutex;
    return mutex;
}

// Copies the text with its terminator, or leaves an empty string when it does not fit; it never
// truncates, as a shortened path would name another file. With a 512-byte buffer, 511 characters
// fit and 512 are refused.
bool copyInto(char* buffer, size_t size, const std::string& text) {
    if (text.size() + 1 > size) {
        buffer[0] = '\0';
        return false;
    }
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return true;
}

// write may take only part of the text, so the loop goes on from where it stopped. An interrupted
// call is repeated; any other failure, or a count of zero, gives up silently, since a signal
// handler has nobody to tell.
void writeAll(int descriptor, const char* text, size_t length) {
    while (length > 0) {
        const ssize_t count = ::write(descriptor, text, length);
        if (count <= 0) {
            if (count < 0 && errno == EINTR) {
                continue;
            }
            return;
        }
        text += count;
        length -= static_cast<size_t>(count);
    }
}

void writeText(int descriptor, const char* text) {
    writeAll(descriptor, text, std::strlen(text));
}

// Fills the buffer from its end, because the digits come out last first: -42 stores '2', then '4',
// then '-', and the three characters are written from position 21. The longest value needs 20
// characters, so 24 are enough.
void writeNumber(int descriptor, long long value) {
    char digits[24];
    size_t position = sizeof digits;
    const bool negative = value < 0;
    // Negating as unsigned keeps the smallest long long in range; its magnitude,
    // 9223372036854775808, does not fit the signed type.
    unsigned long long magnitude = negative ? 0ULL - static_cast<unsigned long long>(value)
                                            : static_cast<unsigned long long>(value);
    do {
        digits[--position] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude > 0);
    if (negative) {
        digits[--position] = '-';
    }
    writeAll(descriptor, digits + position, sizeof digits - position);
}

const char* signalName(int number) {
    switch (number) {
        case SIGSEGV: return "SIGSEGV";
        case SIGBUS: return "SIGBUS";
        case SIGFPE: return "SIGFPE";
        case SIGILL: return "SIGILL";
        case SIGABRT: return "SIGABRT";
        default: return "signal";
    }
}

// Puts back what handled this signal before installHandlers, so the signal raised next does not
// come back to onFatalSignal.
void restorePreviousAction(int number) {
    for (size_t i = 0; i < kFatalSignals.size(); ++i) {
        if (kFatalSignals[i] == number) {
            struct sigaction action = previousActions[i];
            if (action.sa_handler == SIG_IGN) {
                action.sa_handler = SIG_DFL;  // ignoring a fault would only repeat it forever
            }
            sigaction(number, &action, nullptr);
        }
    }
}

void onFatalSignal(int number) {
    // An empty reportPath means the buffers were not prepared or the session has ended. The marker
    // is then left alone, so that the next start can still report the session.
    if (!reported && reportPath[0] != '\0') {
        reported = 1;
        // The text goes to a partial file and gets its final name by link only after the writing,
        // so a process killed midway leaves nothing under the report's name.
        const int descriptor = ::open(partialPath, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (descriptor >= 0) {
            writeText(descriptor, reportHeader);
            writeText(descriptor, "Ended by signal ");
            writeNumber(descriptor, number);
            writeText(descriptor, " (");
            writeText(descriptor, signalName(number));
            writeText(descriptor, ") at ");
            timespec now{};
            // Plain seconds are written because turning them into a calendar date would need C
            // library calls that are not async-signal-safe.
            clock_gettime(CLOCK_REALTIME, &now);
            writeNumber(descriptor, static_cast<long long>(now.tv_sec));
            writeText(descriptor, " seconds since 1970.\n");
            ::close(descriptor);
            ::link(partialPath, reportPath);  // never replaces a report already written
            ::unlink(partialPath);
        }
        ::unlink(markerPath);
    }
    // The signal is blocked while this runs; raised again, it reaches the previous handler (or
    // the default action) as soon as this returns.
    restorePreviousAction(number);
    raise(number);
}

// Runs in ordinary context, not in a signal handler, so it may allocate strings and use the atomic
// file writer. Rethrowing the current exception is how its type and message are found.
void onTerminate() {
    std::string reason = "std::terminate without an active exception";
    if (const std::exception_ptr exception = std::current_exception()) {
        try {
            std::rethrow_exception(exception);
        } catch (const std::exception& error) {
            reason = std::string("uncaught exception: ") + error.what();
        } catch (...) {
            reason = "uncaught exception of an unknown type";
        }
    }
    if (!reported && reportPath[0] != '\0') {
        reported = 1;
        const std::string report = std::string(reportHeader) + "Ended by " + reason + " at " +
                                   utcTimestamp(std::chrono::system_clock::now()) + ".\n";
        try {
            writeFileAtomically(reportPath, std::span(reinterpret_cast<const uint8_t*>(report.data()), report.size()));
        } catch (...) {
            // Nothing more can be done on the way out.
        }
        ::unlink(markerPath);
    }
    // A terminate handler must not return, so abort follows in case the previous one does. The
    // SIGABRT raised on the way reaches onFatalSignal, which finds reported set and only passes
    // the signal on.
    if (previousTerminate) {
        previousTerminate();
    }
    std::abort();
}

std::string header(const std::string& started, const std::string& process) {
    return "Zanvio crash report\nSession started: " + started + " (process " + process + ")\n";
}

// The marker of a session that did not come back to endSession becomes a report, unless that
// session already wrote one as it went down.
void reportUncleanSession(const fs::path& marker, const fs::path& reports) {
    long long started = 0;
    std::string process = "unknown";
    std::ifstream file(marker);
    std::string line;
    // The marker is read leniently: reading stops at the first line of 256 characters or more, and
    // a missing or unusable value leaves the defaults, a start of 0 and the process "unknown".
    while (file && std::getline(file, line) && line.size() < 256) {
        if (line.starts_with("started=")) {
            // Skips the 8 characters of "started=", so "started=1700000000" gives 1700000000; text
            // that is no number gives 0, which counts as unknown below.
            started = std::strtoll(line.c_str() + 8, nullptr, 10);
        } else if (line.starts_with("pid=")) {
            const long pid = std::strtol(line.c_str() + 4, nullptr, 10);
            if (pid > 0) {
                process = std::to_string(pid);
            }
        }
    }
    const std::time_t now = std::time(nullptr);
    const std::time_t when = started > 0 ? static_cast<std::time_t>(started) : now;
    // Must match the name configure prepares for the handlers, built from the same start second
    // and process id. That match is how a report written during the crash is recognised when its
    // marker was left behind.
    const fs::path report = reports / ("crash-" + utcFileStamp(when) + "-" + process + ".txt");
    std::error_code error;
    if (fs::exists(report, error)) {
        return;
    }
    const std::string startText =
        started > 0 ? utcTimestamp(std::chrono::system_clock::from_time_t(when)) : std::string("unknown");
    const std::string text = header(startText, process) + "Found at the next start: " +
                             utcTimestamp(std::chrono::system_clock::from_time_t(now)) +
                             "\nThe session did not end cleanly.\n";
    try {
        writeFileAtomically(report, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
        logLine("Crash report written: " + report.string());
    } catch (const FileWriteError& failure) {
        logError(failure.what());
    }
}

void installHandlers() {
    previousTerminate = std::set_terminate(onTerminate);
    struct sigaction action {};
    action.sa_handler = onFatalSignal;
    // With an empty mask only the signal being handled is blocked. A different fatal signal raised
    // inside the handler is delivered at once, finds reported set and ends the process through the
    // previous action.
    sigemptyset(&action.sa_mask);
    for (size_t i = 0; i < kFatalSignals.size(); ++i) {
        sigaction(kFatalSignals[i], &action, &previousActions[i]);
    }
    signalsInstalled = true;
}

void removeHandlers() {
    if (!signalsInstalled) {
        return;
    }
    std::set_terminate(previousTerminate);
    previousTerminate = nullptr;
    for (size_t i = 0; i < kFatalSignals.size(); ++i) {
        sigaction(kFatalSignals[i], &previousActions[i], nullptr);
    }
    signalsInstalled = false;
}

}  // namespace

// Needs no running session: it touches neither the marker nor the handlers' buffers, and its
// "test-" prefix keeps it apart from the "crash-" names.
std::optional<fs::path> CrashReporter::recordTestReport() {
    const std::optional<fs::path> reports = reportsDirectory();
    if (!reports) {
        return std::nullopt;
    }
    const auto now = std::chrono::system_clock::now();
    const std::string process = std::to_string(::getpid());
    std::string name = "test-";
    name += utcFileStamp(std::chrono::system_clock::to_time_t(now));
    name += "-" + process + ".txt";
    const fs::path report = *reports / name;
    const std::string text = header(utcTimestamp(now), process) + "A test report, asked for from the settings.\n";
    try {
        writeFileAtomically(report, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
    } catch (const FileWriteError& failure) {
        logError(failure.what());
        return std::nullopt;
    }
    logLine("Crash report written: " + report.string());
    return report;
}

// Creates the folder when needed, so a returned path is ready for writing; a folder that cannot be
// made gives nothing, just like missing logs.
std::optional<fs::path> CrashReporter::reportsDirectory() {
    const std::optional<fs::path> logs = OperatingSystem::logsDirectory();
    if (!logs) {
        return std::nullopt;
    }
    const fs::path reports = *logs / "crash-reports";
    if (!OperatingSystem::createPrivateFolders(reports)) {
        return std::nullopt;
    }
    return reports;
}

void CrashReporter::configure() {
    std::lock_guard lock(sessionMutex());
    if (active) {
        return;
    }
    const std::optional<fs::path> reports = reportsDirectory();
    if (!reports) {
        logWarning("Crash reporting is off: the logs folder cannot be created");
        return;
    }
    // The marker lies beside the reports folder, not in it. The old one has to be turned into a
    // report before the write below replaces it, as it holds the only record of that session's
    // start and process id.
    const fs::path marker = reports->parent_path() / kMarkerName;
    std::error_code error;
    if (fs::exists(marker, error)) {
        reportUncleanSession(marker, *reports);
    }
    const std::time_t now = std::time(nullptr);
    const std::string process = std::to_string(::getpid());
    const std::string markerText = "pid=" + process + "\nstarted=" + std::to_string(static_cast<long long>(now)) + "\n";
    try {
        writeFileAtomically(marker, std::span(reinterpret_cast<const uint8_t*>(markerText.data()), markerText.size()));
    } catch (const FileWriteError& failure) {
        // Without a marker the session is not started: active stays false and no handler is
        // installed, so a later call tries again from the beginning.
        logError(failure.what());
        return;
    }
    const fs::path report = *reports / ("crash-" + utcFileStamp(now) + "-" + process + ".txt");
    // The partial file shares the report's folder because link cannot cross file systems; the
    // leading dot hides it from ordinary listings.
    const fs::path partial = *reports / ("." + report.filename().string() + ".partial");
    const bool prepared =
        copyInto(reportPath, sizeof reportPath, report.string()) &&
        copyInto(partialPath, sizeof partialPath, partial.string()) &&
        copyInto(markerPath, sizeof markerPath, marker.string()) &&
        copyInto(reportHeader, sizeof reportHeader,
                 header(utcTimestamp(std::chrono::system_clock::from_time_t(now)), process));
    // A later copy may have failed after reportPath was filled, and the handlers test reportPath
    // alone, so it is cleared here explicitly.
    if (!prepared) {
        reportPath[0] = '\0';  // the handlers stay quiet; the marker still reports the session
    }
    sessionMarker() = marker;
    reported = 0;
    // Installed last, once the paths and the header are complete and reported is reset, because a
    // signal may arrive as soon as the handlers are in place.
    installHandlers();
    active = true;
}

void CrashReporter::endSession() {
    std::lock_guard lock(sessionMutex());
    if (!active) {
        return;
    }
    // The handlers go first, so none of them runs while the state is taken down. A crash between
    // this and the removal of the marker is still reported at the next start.
    removeHandlers();
    std::error_code error;
    fs::remove(sessionMarker(), error);
    reportPath[0] = '\0';
    active = false;
}

}  // namespace zanvio
