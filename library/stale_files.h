#pragma once

#include <chrono>
#include <filesystem>

namespace zanvio {

// Hidden files this old are left from a run that was killed: no making takes this long.
inline constexpr std::chrono::hours kStaleTemporaryAge{1};

// Removes the hidden temporary files of runs that were killed, once older than the stale age:
// every hidden regular file in the home's tmp/ (ours alone), and in Documents/ the hidden partial
// movies and voice renders. Nothing else, and no folder is created for it.
void removeStaleTemporaryFiles(std::filesystem::file_time_type now = std::filesystem::file_time_type::clock::now());

}  // namespace zanvio
