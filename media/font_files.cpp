/*
 * Maps the font names that callers ask for to fixed system paths through one constant table. The
 * lookup and the list of names both read that table, so an entry added there shows up in both.
 * Only the lookup touches the disk, and it does so on each call.
 */
#include "media/font_files.h"

#include <system_error>
#include <utility>

namespace zanvio {
namespace {

const std::pair<const char*, const char*> kFonts[] = {
    {"GeneralSans-Regular", "/usr/share/fonts/opentype/inter/Inter-Regular.otf"},
    {"GeneralSans-Semibold", "/usr/share/fonts/opentype/inter/Inter-SemiBold.otf"},
    {"GeneralSans-Bold", "/usr/share/fonts/opentype/inter/Inter-Bold.otf"},
    // Quicksand has no semibold; its bold is as near as its medium and keeps titles firm.
    {"SFProRounded-Semibold", "/usr/share/fonts/truetype/quicksand/Quicksand-Bold.ttf"},
    {"SFProRounded-Bold", "/usr/share/fonts/truetype/quicksand/Quicksand-Bold.ttf"},
};

}  // namespace

std::optional<std::filesystem::path> fontFile(const std::string& fontName) {
    for (const auto& [name, file] : kFonts) {
        if (fontName == name) {
            std::error_code error;
            // The error_code overload answers false for a path it cannot examine instead of
            // throwing.
            if (std::filesystem::is_regular_file(file, error)) {
                return std::filesystem::path(file);
            }
            return std::nullopt;
        }
    }
    return std::nullopt;
}

std::vector<std::string> registeredFontNames() {
    std::vector<std::string> names;
    for (const auto& entry : kFonts) {
        names.emplace_back(entry.first);
    }
    return names;
}

}  // namespace zanvio
