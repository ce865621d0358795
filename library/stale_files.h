#pragma once

#include <chrono>
#include <filesystem>

namespace zanvio {

// Hidden files this old are left from a run that was killed: no making takes this long.
inline constexpr std::chrono::hours kStaleTemporaryAge{1};

// Removes the hidden files of runs that were killed, once older than the stale age: in the home's
// tmp/ and Documents/ the files left half written, elsewhere those the notes in tmp/ name, and in
// Documents/ an unclaimed movie and a rendered voice left there by earlier versions. Nothing else,
// and no folder is created for it.
void removeStaleTemporaryFiles(std::filesystem::file_time_type now = std::filesystem::file_time_type::clock::now());

}  // namespace zanvio
