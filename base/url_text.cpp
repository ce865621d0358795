/*
 * Builds and checks URL text byte by byte. One encoder serves both builders, which differ only in
 * whether '/' is kept: a whole file path keeps its separators, a single component has them
 * escaped. The validity check works on its own and changes nothing.
 */
#include "base/url_text.h"

#include <cctype>
#include <cstdio>

namespace zanvio {
namespace {

bool isUnreserved(unsigned char c) {
    return std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~';
}

bool isSubDelimiter(unsigned char c) {
    return std::string_view("!$&'()*+,;=").find(static_cast<char>(c)) != std::string_view::npos;
}

// What a path keeps as it is besides the unreserved characters.
constexpr std::string_view kPathCharacters = "!$&'()*+,;=:@";

}  // namespace

// A '%' is escaped too unless kept names it, so encoding twice changes the text again: "a b" gives
// "a%20b", then "a%2520b".
std::string percentEncoded(std::string_view text, std::string_view kept) {
    std::string encoded;
    for (const char character : text) {
        const auto c = static_cast<unsigned char>(character);
        if (isUnreserved(c) || kept.find(character) != std::string_view::npos) {
            encoded += character;
        } else {
            // Room for '%', two hex digits and the terminating zero.
            char escape[4];
            std::snprintf(escape, sizeof escape, "%%%02X", c);
            encoded += escape;
        }
    }
    return encoded;
}

std::string fileURLText(const std::filesystem::path& path) {
    return "file://" + percentEncoded(std::filesystem::absolute(path).string(), std::string(kPathCharacters) + "/");
}

bool isValidURLText(std::string_view text) {
    for (size_t index = 0; index < text.size(); ++index) {
        const auto c = static_cast<unsigned char>(text[index]);
        if (c == '%') {
            // An escape cut off by the end fails here: in "a%4" the '%' is at index 1, and 1 + 2
            // reaches the size 3.
            if (index + 2 >= text.size() || !std::isxdigit(static_cast<unsigned char>(text[index + 1])) ||
                !std::isxdigit(static_cast<unsigned char>(text[index + 2]))) {
                return false;
            }
            // Only the '%' is passed over; the two digits then go through the loop as ordinary
            // unreserved characters.
            continue;
        }
        const bool allowed = isUnreserved(c) || isSubDelimiter(c) ||
                              std::string_view(":/?#[]@").find(static_cast<char>(c)) != std::string_view::npos;
        if (!allowed) {
            return false;
        }
    }
    return true;
}

std::string appendingURLPathComponent(std::string_view base, std::string_view component) {
    std::string url(base);
    // An empty base also gets the slash, so "" and "x" give "/x".
    if (url.empty() || url.back() != '/') {
        url += '/';
    }
    return url + percentEncoded(component, kPathCharacters);
}

}  // namespace zanvio
