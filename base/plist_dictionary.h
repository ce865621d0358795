#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <variant>

namespace zanvio {

// The simple values a settings file holds.
using PlistValue = std::variant<bool, int64_t, std::string>;
using PlistDictionary = std::map<std::string, PlistValue>;

// The top-level dictionary of a property-list file, keeping members of the simple kinds;
// nothing when the file is missing, unreadable or holds no dictionary.
std::optional<PlistDictionary> readPlistDictionary(const std::filesystem::path& path);

// The dictionary as an XML property list.
std::string xmlPlist(const PlistDictionary& dictionary);

// Writes the dictionary to the file through a temporary file and a rename; false, after a log
// line, when it cannot.
bool writePlistDictionary(const std::filesystem::path& path, const PlistDictionary& dictionary);

}  // namespace zanvio
