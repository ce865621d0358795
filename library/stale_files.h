#pragma once

#include <chrono>
#include <filesystem>

namespace zanvio {

// Hidden files this old are left from a run that was killed: no making takes this long.
inline constexpr std::chrono::hours kStaleTemporaryAge{1};

// Removes the hidden files of runs that were killed, once older than the stale age: in the home's
// tmp/ and Documents/ the files left half written, and in Documents/ an unclaimed movie. Nothing
// else, and no folder is created for it.
void removeStaleTemporaryFiles(std::filesystem::file_time_type now = std::filesystem::file_time_type::clock::now());

}  // namespace zanvio
