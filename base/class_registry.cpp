/*
 * Keeps classes by name, each with its base's name and a factory; create calls the factory, and
 * isKindOf follows the base names from entry to entry.
 */
#include "base/class_registry.h"

namespace zanvio {

void ClassRegistry::add(const std::string& name, const std::string& baseName, Factory factory) {
    entries_[name] = Entry{baseName, std::move(factory)};
}

bool ClassRegistry::contains(std::string_view name) const {
    return entries_.find(name) != entries_.end();
}

std::shared_ptr<Object> ClassRegistry::create(std::string_view name) const {
    const auto entry = entries_.find(name);
    if (entry == entries_.end() || !entry->second.factory) {
        return nullptr;
    }
    return entry->second.factory();
}

// A name counts as its own kind even when it is not registered.
bool ClassRegistry::isKindOf(std::string_view name, std::string_view ancestor) const {
    // Bounded walk: a cycle in the registrations cannot hang the lookup.
    for (size_t depth = 0; depth <= entries_.size(); ++depth) {
        if (name == ancestor) {
            return true;
        }
        const auto entry = entries_.find(name);
        if (entry == entries_.end() || entry->second.baseName.empty()) {
            return false;
        }
        name = entry->second.baseName;
    }
    return false;
}

std::vector<std::string> ClassRegistry::names() const {
    std::vector<std::string> names;
    for (const auto& [name, entry] : entries_) {
        names.push_back(name);
    }
    return names;
}

}  // namespace zanvio
