/*
 * Formats moments as UTC text through gmtime_r, which fills a caller's own struct and so shares no
 * buffer between threads.
 */
#include "base/utc_time.h"

#include <cstdio>

namespace zanvio {

std::string utcTimestamp(std::chrono::system_clock::time_point moment) {
    using namespace std::chrono;
    const auto sinceEpoch = duration_cast<milliseconds>(moment.time_since_epoch());
    // Rounding down rather than towards zero keeps the milliseconds within 0 to 999 before 1970
    // too: -1 ms becomes second -1 and 999 ms, shown as 23:59:59.999.
    const auto wholeSeconds = floor<seconds>(sinceEpoch);
    const std::time_t seconds = static_cast<std::time_t>(wholeSeconds.count());
    const int millis = static_cast<int>((sinceEpoch - wholeSeconds).count());
    std::tm parts{};
    gmtime_r(&seconds, &parts);
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", parts.tm_year + 1900, parts.tm_mon + 1,
                  parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec, millis);
    return text;
}

std::string utcFileStamp(std::time_t seconds) {
    std::tm parts{};
    gmtime_r(&seconds, &parts);
    char text[48];
    std::snprintf(text, sizeof text, "%04d%02d%02d-%02d%02d%02d", parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday,
                  parts.tm_hour, parts.tm_min, parts.tm_sec);
    return text;
}

}  // namespace zanvio
