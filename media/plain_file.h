#pragma once

#include <filesystem>

#include "base/regular_file.h"

namespace zanvio {

// Throws MediaError, naming the file, when path cannot go to the media libraries as a plain file:
// a name they would read as a protocol ("concat:", "subfile,", "pipe:0", "http://", "file:"), or
// something that is not a regular file (a named pipe, a device, a folder; a missing file only when
// reading). It only looks, so a named pipe is never waited on.
void requirePlainFile(const std::filesystem::path& path, FileUse use);

}  // namespace zanvio
