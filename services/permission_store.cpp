/*
 * Keeps answers as string entries of one property list in the preferences folder. Nothing is
 * cached: each call reads the file again, and a change writes the whole dictionary back. One mutex
 * covers the file work of all three methods.
 */
#include "services/permission_store.h"

#include "base/log.h"
#include "base/os.h"
#include "base/plist_dictionary.h"

#include <mutex>

namespace zanvio {
namespace {

constexpr const char* kFileName = "permissions.plist";
// Has to equal the text that permissions.cpp stores for a refusal, or forgetRefusals would find
// nothing to erase.
constexpr const char* kRefused = "denied";

std::mutex& storeMutex() {
    static std::mutex mutex;
    return mutex;
}

PlistDictionary readAnswers(const std::filesystem::path& file) {
    return readPlistDictionary(file).value_or(PlistDictionary{});
}

}  // namespace

std::optional<std::string> PermissionStore::answer(const std::string& key) {
    const std::optional<std::filesystem::path> folder = OperatingSystem::preferencesDirectory();
    if (!folder) {
        return std::nullopt;
    }
    std::lock_guard lock(storeMutex());
    const PlistDictionary answers = readAnswers(*folder / kFileName);
    const auto found = answers.find(key);
    // An entry of another type than string counts as no answer. The text is copied into the
    // result, since the pointer leads into the local dictionary.
    const std::string* text = found == answers.end() ? nullptr : std::get_if<std::string>(&found->second);
    return text ? std::optional<std::string>(*text) : std::nullopt;
}

bool PermissionStore::remember(const std::string& key, const std::string& value) {
    const std::optional<std::filesystem::path> folder = OperatingSystem::preferencesDirectory();
    if (!folder) {
        logWarning("Cannot remember the answer for " + key + ": no preferences folder");
        return false;
    }
    const std::filesystem::path file = *folder / kFileName;
    // Held from the reading to the writing, so that two threads storing different keys cannot
    // overwrite each other's entry.
    std::lock_guard lock(storeMutex());
    PlistDictionary answers = readAnswers(file);
    answers[key] = value;
    if (!writePlistDictionary(file, answers)) {
        logWarning("Cannot remember the answer for " + key);
        return false;
    }
    return true;
}

bool PermissionStore::forgetRefusals() {
    const std::optional<std::filesystem::path> folder = OperatingSystem::preferencesDirectory();
    if (!folder) {
        // Without a folder there are no stored refusals, so there is nothing to do and this is a
        // success.
        return true;
    }
    const std::filesystem::path file = *folder / kFileName;
    std::lock_guard lock(storeMutex());
    PlistDictionary answers = readAnswers(file);
    const size_t erased = std::erase_if(answers, [](const auto& entry) {
        const std::string* text = std::get_if<std::string>(&entry.second);
        return text && *text == kRefused;
    });
    // The file is written only when something was erased; with no refusal in it, it stays
    // untouched.
    if (erased > 0 && !writePlistDictionary(file, answers)) {
        logWarning("Cannot forget the refused answers");
        return false;
    }
    return true;
}

}  // namespace zanvio
