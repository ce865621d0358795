#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace zanvio::ui {

// The file of a named bundle image: drawn images are PNG, photographic ones (the effect cards)
// JPEG. Nothing when the bundle has no image of that name.
std::optional<std::filesystem::path> bundleImageFile(const std::string& name);

}  // namespace zanvio::ui
