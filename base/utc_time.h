#pragma once

#include <chrono>
#include <ctime>
#include <string>

namespace zanvio {

// "2024-05-01T10:20:30.123Z": a moment for logs and reports, readable and sortable.
std::string utcTimestamp(std::chrono::system_clock::time_point moment);

// "20240501-102030": the same moment to the second, safe inside a file name.
std::string utcFileStamp(std::time_t seconds);

}  // namespace zanvio
