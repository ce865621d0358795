#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <stdexcept>

namespace zanvio {

class FileWriteError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Writes bytes to a hidden temporary file beside path and renames it into place: readers see the
// old file or the whole new one, never a part. Throws FileWriteError naming the path.
void writeFileAtomically(const std::filesystem::path& path, std::span<const uint8_t> bytes);

// Gives file the name target unless something already has it (the same folder's file system).
// Returns false, leaving file as it was, when target is taken; throws FileWriteError when the
// folder refuses the move.
bool moveUnlessTaken(const std::filesystem::path& file, const std::filesystem::path& target);

// Copies source into folder under its own name (or the given name), or "name 2.ext", "name 3.ext"...
// when that is taken, through a hidden temporary file; an existing file is never replaced. Returns
// the new file's path. Throws FileWriteError with a readable reason.
std::filesystem::path copyFileUnderFreshName(const std::filesystem::path& source, const std::filesystem::path& folder,
                                             const std::filesystem::path& name = {});

}  // namespace zanvio
