#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace zanvio {

// What a file is opened for: a file read must exist; one written may be missing (it is created).
enum class FileUse { read, write };

// Why path cannot be opened as a regular file (symbolic links followed), as one text naming it
// ("PATH is a named pipe, not a regular file"), or nothing when it can. It only looks, so a named
// pipe is never waited on. A missing file is a problem only for reading.
std::optional<std::string> regularFileProblem(const std::filesystem::path& path, FileUse use);

}  // namespace zanvio
