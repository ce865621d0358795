/*
 * Converts between a flat map of booleans, integers and strings and property lists on disk.
 * Reading goes through PropertyList, with its size and nesting checks, then drops members of other
 * kinds without failing. Writing builds a libplist tree, turns it into XML and passes the bytes to
 * the atomic file writer, whose exceptions become a log line and false.
 */
#include "base/plist_dictionary.h"

#include <plist/plist.h>

#include <cstdlib>
#include <memory>
#include <span>

#include "base/atomic_file.h"
#include "base/log.h"
#include "base/property_list.h"

namespace zanvio {

namespace {

struct NodeDeleter {
    void operator()(plist_t node) const { plist_free(node); }
};
using OwnedNode = std::unique_ptr<void, NodeDeleter>;

std::optional<PlistValue> simpleValue(const PlistNode& node) {
    if (auto flag = node.boolean()) {
        return PlistValue{*flag};
    }
    // Text is tried before numbers because integer() also accepts digits in a string: a stored
    // "42" stays text. A real without a fraction, such as 3.0, comes back as the integer 3.
    if (auto text = node.string()) {
        return PlistValue{std::move(*text)};
    }
    if (auto number = node.integer()) {
        return PlistValue{*number};
    }
    return std::nullopt;
}

plist_t nodeFor(const PlistValue& value) {
    return std::visit(
        [](const auto& held) -> plist_t {
            using T = std::decay_t<decltype(held)>;
            if constexpr (std::is_same_v<T, bool>) {
                return plist_new_bool(held ? 1 : 0);
            } else if constexpr (std::is_same_v<T, int64_t>) {
                // A negative number keeps its bits: -1 goes in as 2^64 - 1, and
                // PlistNode::integer() casts it back.
                return plist_new_uint(static_cast<uint64_t>(held));
            } else {
                return plist_new_string(held.c_str());
            }
        },
        value);
}

}  // namespace

std::optional<PlistDictionary> readPlistDictionary(const std::filesystem::path& path) {
    const auto file = PropertyList::fromFile(path);
    if (!file || !file->root().isDictionary()) {
        return std::nullopt;
    }
    PlistDictionary dictionary;
    for (const auto& [key, node] : file->root().members()) {
        if (auto value = simpleValue(node)) {
            dictionary.emplace(key, std::move(*value));
        }
    }
    return dictionary;
}

std::string xmlPlist(const PlistDictionary& dictionary) {
    OwnedNode root(plist_new_dict());
    for (const auto& [key, value] : dictionary) {
        // The dictionary takes ownership of the new node, so freeing the root frees it too.
        plist_dict_set_item(root.get(), key.c_str(), nodeFor(value));
    }
    char* xml = nullptr;
    uint32_t length = 0;
    plist_to_xml(root.get(), &xml, &length);
    std::string text(xml ? xml : "", length);
    std::free(xml);
    return text;
}

bool writePlistDictionary(const std::filesystem::path& path, const PlistDictionary& dictionary) {
    const std::string text = xmlPlist(dictionary);
    try {
        writeFileAtomically(path, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
        return true;
    } catch (const std::exception& error) {
        logError(formatString("Could not write %s: %s", path.c_str(), error.what()));
        return false;
    }
}

}  // namespace zanvio
