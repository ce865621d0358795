#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace zanvio {

// Usage events, kept on this machine only: one JSON object per line in Logs/analytics.log.
class Analytics {
public:
    // Turns event logging on; events logged before are dropped.
    static void configure();

    // Appends {"time":...,"event":name,"parameters":{...}} as one line. False when not configured,
    // the name is empty or the log cannot be written.
    static bool logEvent(std::string_view name, const std::map<std::string, std::string>& parameters = {});

    // Where the events go; nothing when there is no Zanvio home.
    static std::optional<std::filesystem::path> logFile();
};

}  // namespace zanvio
