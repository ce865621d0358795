/*
 * Keeps the settings as a dictionary in memory, filled once from the file by the constructor.
 * Getters read only that dictionary, while store and removeValue change it and then pass it to
 * save. The standard store is created on first use and again after resetStandard, which destroys
 * the object earlier references point to.
 */
#include "shell/user_defaults.h"

#include <memory>

#include "base/os.h"

namespace zanvio {

namespace {

std::unique_ptr<UserDefaults>& standardStore() {
    static std::unique_ptr<UserDefaults> store;
    return store;
}

}  // namespace

UserDefaults& UserDefaults::standard() {
    auto& store = standardStore();
    if (!store) {
        const auto folder = OperatingSystem::preferencesDirectory();
        // With no preferences directory the path stays empty, and the store then lives in memory
        // only: the constructor reads nothing and save writes nothing.
        store = std::make_unique<UserDefaults>(folder ? *folder / "defaults.plist" : std::filesystem::path{});
    }
    return *store;
}

void UserDefaults::resetStandard() {
    standardStore().reset();
}

UserDefaults::UserDefaults(std::filesystem::path file) : file_(std::move(file)) {
    if (!file_.empty()) {
        // A file that gives no dictionary counts as an empty one.
        values_ = readPlistDictionary(file_).value_or(PlistDictionary{});
    }
}

bool UserDefaults::boolForKey(const std::string& key) const {
    const auto found = values_.find(key);
    // The kind must match exactly: a stored integer 1 reads as false here, not as true.
    const bool* value = found == values_.end() ? nullptr : std::get_if<bool>(&found->second);
    return value && *value;
}

int64_t UserDefaults::integerForKey(const std::string& key) const {
    const auto found = values_.find(key);
    const int64_t* value = found == values_.end() ? nullptr : std::get_if<int64_t>(&found->second);
    return value ? *value : 0;
}

std::optional<std::string> UserDefaults::stringForKey(const std::string& key) const {
    const auto found = values_.find(key);
    const std::string* value = found == values_.end() ? nullptr : std::get_if<std::string>(&found->second);
    return value ? std::optional<std::string>(*value) : std::nullopt;
}

void UserDefaults::removeValue(const std::string& key) {
    // Removing an absent key leaves the file untouched.
    if (values_.erase(key) > 0) {
        save();
    }
}

void UserDefaults::store(const std::string& key, PlistValue value) {
    values_[key] = std::move(value);
    save();
}

void UserDefaults::save() const {
    if (!file_.empty()) {
        writePlistDictionary(file_, values_);
    }
}

}  // namespace zanvio
