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

}  // namespace zanvio
