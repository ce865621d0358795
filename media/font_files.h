#pragma once

// The application's fonts by the names its screens ask for, served by open fonts the system
// installs: General Sans by Inter, SF Pro Rounded by Quicksand.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace zanvio {

// The installed file for a font name; nothing for an unknown name or a file that is not there.
std::optional<std::filesystem::path> fontFile(const std::string& fontName);

// Every name fontFile knows, whether or not its file is installed.
std::vector<std::string> registeredFontNames();

}  // namespace zanvio
