/*
 * Keeps the user's language pick in the user defaults and passes it on to useLanguage. A stored
 * value counts only while it is among the offered options; a leftover "fr" reads as no pick.
 */
#include "shell/language_choice.h"

#include <algorithm>

#include "shell/localization.h"
#include "shell/user_defaults.h"

namespace zanvio {

const std::vector<LanguageOption>& languageOptions() {
    static const std::vector<LanguageOption> options{
        {std::nullopt, "KLanguageSystem"}, {"en", "KLanguageEnglish"}, {"de", "KLanguageGerman"}};
    return options;
}

std::optional<std::string> storedLanguage() {
    const auto stored = UserDefaults::standard().stringForKey(kAppLanguage);
    const auto& options = languageOptions();
    const bool offered = stored && std::any_of(options.begin(), options.end(), [&stored](const LanguageOption& option) {
                             return option.language == stored;
                         });
    return offered ? stored : std::nullopt;
}

void storeLanguageChoice(const std::optional<std::string>& language) {
    auto& defaults = UserDefaults::standard();
    if (language) {
        defaults.set(kAppLanguage, *language);
    } else {
        defaults.removeValue(kAppLanguage);
    }
    // No pick is passed on too, so texts return to the environment's language at once.
    useLanguage(language);
}

void applyStoredLanguage() {
    // Without a pick nothing is needed, since the shared localizer chooses from the environment
    // itself.
    if (const auto language = storedLanguage()) {
        useLanguage(language);
    }
}

}  // namespace zanvio
