#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/object.h"

namespace zanvio {

// Maps a class name to a factory and to its base class, so catalogue names become objects and
// "is, or derives from" questions have answers.
class ClassRegistry {
public:
    using Factory = std::function<std::shared_ptr<Object>()>;

    // Registers a class; an empty factory marks an abstract base. A later entry of the same name
    // replaces the earlier.
    void add(const std::string& name, const std::string& baseName, Factory factory);

    template <class T>
    void add(const std::string& name, const std::string& baseName) {
        add(name, baseName, [] { return std::static_pointer_cast<Object>(std::make_shared<T>()); });
    }

    bool contains(std::string_view name) const;
    // A new instance, or nothing when the name names no class (or an abstract one).
    std::shared_ptr<Object> create(std::string_view name) const;
    // True when name is ancestor or derives from it.
    bool isKindOf(std::string_view name, std::string_view ancestor) const;
    // Every registered name, sorted.
    std::vector<std::string> names() const;

private:
    struct Entry {
        std::string baseName;
        Factory factory;
    };
    std::map<std::string, Entry, std::less<>> entries_;
};

}  // namespace zanvio
