/*
 * Converts between property list files and a flat dictionary of booleans, integers, reals and
 * strings, using libplist. Reading walks the top-level dictionary and keeps the entries
 * simpleValue() can convert; writing builds a temporary node tree, renders it as XML and hands the
 * text to the atomic file writer. Arrays, nested dictionaries, dates and data are skipped on
 * reading, so a file read and written back keeps its simple entries only.
 */
#include "platform/plist_dictionary.h"

#include <plist/plist.h>

#include <cstdlib>
#include <memory>
#include <span>

#include "platform/atomic_file.h"
#include "platform/log.h"
#include "platform/property_list.h"

namespace zanvio {

namespace {

// Freeing a node frees its children too, so only the root of a tree should be held this way.
struct NodeDeleter {
    void operator()(plist_t node) const { plist_free(node); }
};
using OwnedNode = std::unique_ptr<void, NodeDeleter>;

std::optional<PlistValue> simpleValue(plist_t node) {
    switch (plist_get_node_type(node)) {
        case PLIST_BOOLEAN: {
            uint8_t value = 0;
            plist_get_bool_val(node, &value);
            return PlistValue{value != 0};
        }
        case PLIST_UINT: {
            uint64_t value = 0;
            plist_get_uint_val(node, &value);
            return PlistValue{static_cast<int64_t>(value)};
        }
        case PLIST_REAL: {
            double value = 0.0;
            plist_get_real_val(node, &value);
            return PlistValue{value};
        }
        case PLIST_STRING: {
            uint64_t length = 0;
            const char* text = plist_get_string_ptr(node, &length);
            // The text belongs to the node, so it is copied here and must not be freed.
            return PlistValue{std::string(text, length)};
        }
        default:
            return std::nullopt;
    }
}

// The final branch takes whatever is left, which is the string. A type added to PlistValue needs
// its own branch here and a matching case in simpleValue(). The caller owns the returned node.
plist_t nodeFor(const PlistValue& value) {
    return std::visit(
        [](const auto& held) -> plist_t {
            using T = std::decay_t<decltype(held)>;
            if constexpr (std::is_same_v<T, bool>) {
                return plist_new_bool(held ? 1 : 0);
            } else if constexpr (std::is_same_v<T, int64_t>) {
                return plist_new_uint(static_cast<uint64_t>(held));
            } else if constexpr (std::is_same_v<T, double>) {
                return plist_new_real(held);
            } else {
                return plist_new_string(held.c_str());
            }
        },
        value);
}

}  // namespace

std::optional<PlistDictionary> readPlistDictionary(const std::filesystem::path& path) {
    const auto file = PropertyList::fromFile(path);
    // An absent result means no readable list or a root of another kind; an empty dictionary is
    // still a valid result.
    if (!file || !file->root().isDictionary()) {
        return std::nullopt;
    }
    // The reader's nodes are read-only views; iterating a dictionary needs the raw node.
    auto* root = static_cast<plist_t>(file->root().raw());
    PlistDictionary dictionary;
    plist_dict_iter iterator = nullptr;
    plist_dict_new_iter(root, &iterator);
    while (iterator) {
        char* key = nullptr;
        plist_t node = nullptr;
        plist_dict_next_item(root, iterator, &key, &node);
        // libplist marks the end of the dictionary with a null key, not by clearing the iterator,
        // so this check is what ends the loop.
        if (!key) {
            break;
        }
        if (auto value = simpleValue(node)) {
            dictionary.emplace(key, std::move(*value));
        }
        // The key is a copy allocated for the caller, while the node still belongs to the
        // dictionary, so only the key is freed.
        std::free(key);
    }
    std::free(iterator);
    return dictionary;
}

std::string xmlPlist(const PlistDictionary& dictionary) {
    OwnedNode root(plist_new_dict());
    for (const auto& [key, value] : dictionary) {
        // The dictionary takes over each new node, so releasing the root releases them all.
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
        logFormat("Could not write %s: %s", path.c_str(), error.what());
        return false;
    }
}

}  // namespace zanvio
