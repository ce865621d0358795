#pragma once

#include <filesystem>
#include <string_view>
#include <system_error>

namespace zanvio {

// A file is written under a hidden name beside its target and renamed into place once whole, so
// nobody sees a part of it. Every such name has one pattern, ".<stem>.partial-XXXXXX<extension>"
// (the extension last, so a format is still recognised by it), and the file mode 0644.

// Creates an empty hidden file for target and returns its path; on failure an empty path and the
// reason in error.
std::filesystem::path reserveHiddenTemporary(const std::filesystem::path& target, std::error_code& error);

// Whether a file name has the hidden pattern, so that one left by a killed run can be cleaned up.
bool isHiddenTemporaryName(std::string_view name);

}  // namespace zanvio
