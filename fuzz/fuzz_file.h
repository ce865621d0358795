#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace zanvio::fuzz {

// The input as a file of this process's own, for readers that open files by name. The extension
// is kept, since the media libraries guess formats by it too.
inline std::filesystem::path inputFile(const uint8_t* data, size_t size, const std::string& extension) {
    static const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("zanvio-fuzz-" + std::to_string(::getpid()) + extension);
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data),
                                                                 static_cast<std::streamsize>(size));
    return path;
}

}  // namespace zanvio::fuzz
