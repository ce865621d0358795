#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace zanvio {

// text with every byte but the unreserved characters and those in kept escaped as %XX.
std::string percentEncoded(std::string_view text, std::string_view kept = {});

// "file://" and the absolute path, percent-encoded where a URL needs it.
std::string fileURLText(const std::filesystem::path& path);

// True when text is made only of characters a URL may hold, every '%' starting an escape.
bool isValidURLText(std::string_view text);

// base with one more path component (percent-encoded, a '/' in it included).
std::string appendingURLPathComponent(std::string_view base, std::string_view component);

}  // namespace zanvio
