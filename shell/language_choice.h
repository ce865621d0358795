#pragma once

#include <optional>
#include <string>
#include <vector>

namespace zanvio {

// One entry of the settings' language choice: a language with a string table, or none for the
// system's language, and the key of the name it is shown by.
struct LanguageOption {
    std::optional<std::string> language;
    const char* nameKey;
};

// The system's language first, then every language the app has texts in.
const std::vector<LanguageOption>& languageOptions();

// The language the user picked, kept in the user defaults; none when the system's is wanted or
// the stored value names no language the app has.
std::optional<std::string> storedLanguage();

// Keeps the pick and shows every text looked up from now on in it.
void storeLanguageChoice(const std::optional<std::string>& language);

// At launch: the texts in the language picked earlier, if any.
void applyStoredLanguage();

}  // namespace zanvio
