/*
 * Stores the answers to access questions as string pairs in one property list in the preferences
 * folder. Nothing is cached: answer() parses the file on each call, and remember() reads it,
 * changes one entry and writes the whole set back. A single mutex serves both methods within the
 * process.
 */
#include "platform/permission_store.h"

#include "platform/atomic_file.h"
#include "platform/log.h"
#include "platform/os.h"
#include "platform/property_list.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <span>

namespace zanvio {
namespace {

// Renaming this file would make the app forget the answers already given.
constexpr const char* kFileName = "permissions.plist";

std::mutex& storeMutex() {
    static std::mutex mutex;
    return mutex;
}

// A list that cannot be read gives an empty map, so the question counts as unanswered and
// remember() starts afresh. Values that are not strings are left out.
std::map<std::string, std::string> readAnswers(const std::filesystem::path& file) {
    std::map<std::string, std::string> answers;
    const std::optional<PropertyList> list = PropertyList::fromFile(file);
    if (!list) {
        return answers;
    }
    const PlistNode root = list->root();
    for (const std::string& key : root.keys()) {
        if (std::optional<std::string> value = root[key.c_str()].string()) {
            answers[key] = *value;
        }
    }
    return answers;
}

}  // namespace

std::optional<std::string> PermissionStore::answer(const std::string& key) {
    const std::optional<std::filesystem::path> folder = OperatingSystem::preferencesDirectory();
    if (!folder) {
        return std::nullopt;
    }
    std::lock_guard lock(storeMutex());
    std::map<std::string, std::string> answers = readAnswers(*folder / kFileName);
    const auto found = answers.find(key);
    if (found == answers.end()) {
        return std::nullopt;
    }
    return found->second;
}

bool PermissionStore::remember(const std::string& key, const std::string& value) {
    const std::optional<std::filesystem::path> folder = OperatingSystem::preferencesDirectory();
    if (!folder) {
        logLine("Cannot remember the answer for " + key + ": no preferences folder");
        return false;
    }
    const std::filesystem::path file = *folder / kFileName;
    // Held from the read to the write. Otherwise two threads saving different keys could both
    // start from the old file, and the second write would lose the first one's answer.
    std::lock_guard lock(storeMutex());
    std::map<std::string, std::string> answers = readAnswers(file);
    answers[key] = value;
    const std::string xml = xmlStringDictionary(answers);
    try {
        writeFileAtomically(file, std::span(reinterpret_cast<const uint8_t*>(xml.data()), xml.size()));
    } catch (const FileWriteError& error) {
        logLine(std::string("Cannot remember the answer for ") + key + ": " + error.what());
        return false;
    }
    return true;
}

}  // namespace zanvio
