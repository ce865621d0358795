/*
 * Looks up the texts shown to the user in one property list per language. The free functions take
 * the current Localizer from a mutex-guarded slot and ask it; it answers from its cache, or else
 * from the chosen table, then the English one, then with the key itself. Tables are loaded by the
 * first lookup the cache cannot answer, not at construction. useLanguage puts a new Localizer in
 * the slot, so a change of language needs no cache to be cleared.
 */
#include "shell/localization.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <system_error>

#include "base/log.h"
#include "base/os.h"
#include "base/property_list.h"

namespace zanvio {

namespace {

char lowerAscii(char letter) {
    return (letter >= 'A' && letter <= 'Z') ? static_cast<char>(letter - 'A' + 'a') : letter;
}

bool equalIgnoringCase(const std::string& first, const std::string& second) {
    return first.size() == second.size() &&
           std::equal(first.begin(), first.end(), second.begin(),
                      [](char a, char b) { return lowerAscii(a) == lowerAscii(b); });
}

// "de_DE.UTF-8", "de-AT" or "de@euro" give "de". Only two or three letters name a language, so
// "C", "POSIX" and anything that could climb out of the strings folder give nothing.
std::optional<std::string> languageCode(const std::string& value) {
    std::string code;
    for (const char letter : value) {
        if (letter == '_' || letter == '-' || letter == '.' || letter == '@') {
            break;
        }
        if (!((letter >= 'a' && letter <= 'z') || (letter >= 'A' && letter <= 'Z'))) {
            return std::nullopt;
        }
        code += lowerAscii(letter);
    }
    // A leading separator leaves the code empty and a word such as "english" makes it too long;
    // both end here.
    if (code.size() < 2 || code.size() > 3) {
        return std::nullopt;
    }
    return code;
}

bool hasTable(const std::filesystem::path& folder, const std::string& language) {
    // With the error code argument a missing folder gives false instead of an exception.
    std::error_code error;
    return std::filesystem::is_regular_file(StringTable::file(folder, language), error);
}

std::string environmentValue(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

std::string displayName(Localizer& localizer, const std::vector<std::string>& names, const std::string& name) {
    for (const auto& entry : names) {
        if (equalIgnoringCase(entry, name)) {
            // Asks with the list's spelling, not the caller's, because table keys are matched
            // exactly: "cave" finds "Cave" and looks that up. A name outside the list comes back
            // untouched.
            return localizer.text(entry);
        }
    }
    return name;
}

std::filesystem::path stringsFolder() {
    return OperatingSystem::resourcesDirectory() / "strings";
}

// The localizer is swapped whole when the user picks another language, so a lookup under way
// finishes with the one it started with.
struct SharedLocalizer {
    std::mutex mutex;
    std::shared_ptr<Localizer> localizer;
};

SharedLocalizer& sharedSlot() {
    static SharedLocalizer slot;
    return slot;
}

std::shared_ptr<Localizer> sharedLocalizer() {
    auto& slot = sharedSlot();
    // The lock covers only the pointer and its first creation. The lookup runs later on the
    // returned copy, without this lock.
    std::lock_guard lock(slot.mutex);
    if (!slot.localizer) {
        slot.localizer = std::make_shared<Localizer>(stringsFolder());
    }
    return slot.localizer;
}

}  // namespace

std::filesystem::path StringTable::file(const std::filesystem::path& folder, const std::string& language) {
    return folder / (language + ".plist");
}

StringTable StringTable::load(const std::filesystem::path& folder, const std::string& language) {
    StringTable table;
    const auto path = file(folder, language);
    const auto list = PropertyList::fromFile(path);
    if (!list || !list->root().isDictionary()) {
        logWarning("Strings table missing or unreadable: " + path.string());
        // An empty table is a usable result: every lookup in it misses, and lookUp moves on to its
        // next source.
        return table;
    }
    for (const auto& [key, node] : list->root().members()) {
        auto text = node.string();
        // Empty texts are left out, so lookUp treats them as missing and tries English instead of
        // showing a blank.
        if (text && !text->empty()) {
            table.texts_.emplace(key, std::move(*text));
        }
    }
    return table;
}

std::optional<std::string> StringTable::text(const std::string& key) const {
    const auto found = texts_.find(key);
    if (found == texts_.end()) {
        return std::nullopt;
    }
    return found->second;
}

std::vector<std::string> StringTable::keys() const {
    std::vector<std::string> names;
    names.reserve(texts_.size());
    for (const auto& entry : texts_) {
        names.push_back(entry.first);
    }
    std::sort(names.begin(), names.end());
    return names;
}

LocaleVariables LocaleVariables::fromEnvironment() {
    // Unset and empty variables both become empty text, which chooseLanguage skips.
    return {environmentValue("LANGUAGE"), environmentValue("LC_ALL"), environmentValue("LC_MESSAGES"),
            environmentValue("LANG")};
}

Localizer::Localizer(std::filesystem::path folder, std::string language)
    : folder_(std::move(folder)), language_(std::move(language)) {}

Localizer::Localizer(std::filesystem::path folder)
    : Localizer(folder, chooseLanguage(LocaleVariables::fromEnvironment(), folder)) {}

std::string Localizer::chooseLanguage(const LocaleVariables& variables, const std::filesystem::path& folder) {
    for (const std::string* value : {&variables.language, &variables.lcAll, &variables.lcMessages, &variables.lang}) {
        if (value->empty()) {
            continue;
        }
        size_t start = 0;
        while (start <= value->size()) {
            // Without a further colon, find gives npos and min cuts it to the size. With only a
            // German table, "fr:de_DE" is read as "fr" from 0 to 2, which has no table, then
            // "de_DE" from 3 to 8, which gives "de". Had that failed too, start would become 9 and
            // end the loop.
            const size_t end = std::min(value->find(':', start), value->size());
            const auto code = languageCode(value->substr(start, end - start));
            if (code && hasTable(folder, *code)) {
                return *code;
            }
            start = end + 1;
        }
        // Only the first variable that is not empty decides. With LC_ALL set to "C" and LANG to
        // "de_DE", the result is English, because LANG is not reached.
        break;
    }
    return englishLanguage;
}

std::string Localizer::text(const std::string& key) {
    {
        // Readers share the lock, so lookups of cached keys do not hold each other up.
        std::shared_lock reading(cacheMutex_);
        const auto found = cache_.find(key);
        if (found != cache_.end()) {
            return found->second;
        }
    }
    // Worked out with no cache lock held, since the first call may read files.
    std::string worked = lookUp(key);
    std::unique_lock writing(cacheMutex_);
    // Two threads may work out the same key at once; the first to store it wins.
    return cache_.emplace(key, std::move(worked)).first->second;
}

std::string Localizer::lookUp(const std::string& key) {
    // Threads arriving during the first load wait until it ends. The tables are not written again
    // after that, so the lookups below read them without a lock.
    std::call_once(tablesLoaded_, [this] {
        chosen_ = StringTable::load(folder_, language_);
        // When English is the chosen language, english_ stays empty and the second lookup below
        // simply misses, which avoids loading the same file twice.
        if (language_ != englishLanguage) {
            english_ = StringTable::load(folder_, englishLanguage);
        }
    });
    if (auto text = chosen_.text(key)) {
        return std::move(*text);
    }
    if (auto text = english_.text(key)) {
        return std::move(*text);
    }
    // A missing text shows as its key, and text() caches that answer like any other.
    return key;
}

std::string Localizer::voiceName(const std::string& name) {
    return displayName(*this, voiceDisplayNames(), name);
}

std::string Localizer::distortionName(const std::string& name) {
    return displayName(*this, distortionDisplayNames(), name);
}

std::string Localizer::filterName(const std::string& name) {
    return displayName(*this, filterDisplayNames(), name);
}

const std::vector<std::string>& voiceDisplayNames() {
    // These names are also the keys of the string tables, so renaming one here means renaming it
    // in each table.
    static const std::vector<std::string> names{
        "Normal", "Cave", "Mouse", "Chipmunk", "Gorilla", "Villain", "Demonic", "Spooky", "Cyborg", "Robot",
        "Intergalactic", "Alien"};
    return names;
}

const std::vector<std::string>& distortionDisplayNames() {
    // Matching ignores case but not spaces, so "Bigmouth" and "Big Mouth" are two entries with two
    // keys. A name that also stands in another list, such as "Chipmunk" among the voices, is one
    // key with one text.
    static const std::vector<std::string> names{
        "Normal", "Butternut", "Squash", "Grumpy", "Hammerhead", "Lightbulb", "Blockhead", "Radioactive",
        "Beady", "Chipmunk", "Grotesque", "Pinch", "Eyeball", "Bug", "Bigmouth", "Puppy", "Teardrop", "Square",
        "Swirl", "Bobble", "Homer", "Nemesis", "Weasel", "Insect", "Twerp", "Nose", "Conehead", "Close",
        "Bulge", "Steamroller", "Headwall", "Hourglass", "Mirror", "Quad", "Warped", "Melted",
        // The rest of the catalogue's distortions.
        "Fisheye", "Tunnel", "Fish Face", "Bold Teardrop", "Polar", "Polar Warp", "Squish", "Radar", "Reflection",
        "Head Press", "Multiplier", "Censored", "Waves", "Wobble", "Ripple", "Onion", "Samurai", "Droplet",
        "Pinched Eyes", "Buggy Samurai", "Big Mouth", "Mesh", "Egghead", "Brain", "Goldfish", "Big Nose",
        "Fish Head", "Gob", "Puppy Zoom", "Bulge Zoom", "Toon", "Sketch", "Polka Dots", "Film Grain", "Blur",
        "Crop", "Woozy"};
    return names;
}

const std::vector<std::string>& filterDisplayNames() {
    static const std::vector<std::string> names{
        "Normal", "Blue", "White", "Bubbles", "Shocked", "Static", "You", "Burn", "Shattered", "Mo",
        "Subliminal", "TV", "Inverter", "Dramatic", "X", "Green", "Retro", "Pink", "Rainbow", "Thermal",
        "Night", "Lightning"};
    return names;
}

std::string localized(const std::string& key) {
    return sharedLocalizer()->text(key);
}

std::string localizedVoiceName(const std::string& name) {
    return sharedLocalizer()->voiceName(name);
}

std::string localizedDistortionName(const std::string& name) {
    return sharedLocalizer()->distortionName(name);
}

std::string localizedFilterName(const std::string& name) {
    return sharedLocalizer()->filterName(name);
}

std::string currentLanguage() {
    return sharedLocalizer()->language();
}

void useLanguage(const std::optional<std::string>& language) {
    const auto folder = stringsFolder();
    // Only a plain lower-case code with a table is taken: "de" passes, while "DE" and "de_DE"
    // differ from their languageCode result. Those, and no language at all, fall back to the
    // environment's choice.
    auto fresh = language && languageCode(*language) == *language && hasTable(folder, *language)
                     ? std::make_shared<Localizer>(folder, *language)
                     : std::make_shared<Localizer>(folder);
    auto& slot = sharedSlot();
    // The new localizer is built before the lock is taken, so the file checks do not hold up other
    // threads' lookups.
    std::lock_guard lock(slot.mutex);
    slot.localizer = std::move(fresh);
}

}  // namespace zanvio
