#pragma once

#include <filesystem>
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace zanvio {

// One language's texts: "<folder>/<language>.plist", a dictionary from key to text.
class StringTable {
public:
    StringTable() = default;

    // An empty table when the file is missing or is not a dictionary; members that are not
    // texts, and empty texts, are left out so that the lookup falls back past them.
    static StringTable load(const std::filesystem::path& folder, const std::string& language);
    static std::filesystem::path file(const std::filesystem::path& folder, const std::string& language);

    std::optional<std::string> text(const std::string& key) const;
    // Every key, sorted.
    std::vector<std::string> keys() const;
    size_t size() const { return texts_.size(); }
    bool empty() const { return texts_.empty(); }

private:
    std::unordered_map<std::string, std::string> texts_;
};

// The locale variables that choose the language, in the order they are asked.
struct LocaleVariables {
    std::string language;    // LANGUAGE, a colon-separated list of preferences
    std::string lcAll;       // LC_ALL
    std::string lcMessages;  // LC_MESSAGES
    std::string lang;        // LANG

    static LocaleVariables fromEnvironment();
};

// Looks keys up in one language, then in English, then gives the key itself. Each key's text is
// worked out on its first lookup and kept for the life of the localizer, so a screen never sees
// a text change under it; the tables are read on the first lookup.
class Localizer {
public:
    static constexpr const char* englishLanguage = "en";

    Localizer(std::filesystem::path folder, std::string language);
    // The language chosen from the process's locale variables.
    explicit Localizer(std::filesystem::path folder);

    // The language the locale variables ask for, if "<folder>/<language>.plist" exists:
    // the first variable that is set decides ("de_DE.UTF-8" gives "de"; in a LANGUAGE list the
    // first language with a table wins). English for "C", "POSIX" and anything without a table.
    static std::string chooseLanguage(const LocaleVariables& variables, const std::filesystem::path& folder);

    const std::string& language() const { return language_; }

    // Safe to call from any thread; the first lookup of a key fixes its text.
    std::string text(const std::string& key);

    // A catalogue name shown in its list's spelling and language when it names an entry of
    // that list ignoring letter case; any other name unchanged.
    std::string voiceName(const std::string& name);
    std::string distortionName(const std::string& name);
    std::string filterName(const std::string& name);

private:
    std::string lookUp(const std::string& key);

    std::filesystem::path folder_;
    std::string language_;
    std::once_flag tablesLoaded_;
    StringTable chosen_;
    StringTable english_;
    std::shared_mutex cacheMutex_;
    std::unordered_map<std::string, std::string> cache_;
};

// The catalogue names that have texts of their own, in the order they are compared.
const std::vector<std::string>& voiceDisplayNames();
const std::vector<std::string>& distortionDisplayNames();
const std::vector<std::string>& filterDisplayNames();

// The process-wide lookups over "<resources>/strings", in the language the locale variables
// chose when the first text was needed, or the one given to useLanguage since.
std::string localized(const std::string& key);
std::string localizedVoiceName(const std::string& name);
std::string localizedDistortionName(const std::string& name);
std::string localizedFilterName(const std::string& name);

// The language of the process-wide lookups.
std::string currentLanguage();
// Starts the process-wide lookups afresh in this language when it has a table, in the one the
// locale variables choose otherwise or when none is given; texts looked up before stay as they
// were shown, later lookups give the new language.
void useLanguage(const std::optional<std::string>& language);

}  // namespace zanvio
