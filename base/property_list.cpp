/*
 * Wraps libplist in an owning PropertyList and borrowed PlistNode views. Loading reads a bounded
 * file, checks the bytes and only then calls the libplist parser. The tree lives as long as some
 * copy of the PropertyList does, and nodes must not be used after that. Accessors test the node's
 * kind first and answer with an empty result on a mismatch.
 */
#include "base/property_list.h"

#include <plist/plist.h>

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "base/os.h"
#include "base/plist_precheck.h"

namespace zanvio {

bool PlistNode::isDictionary() const {
    return node_ && plist_get_node_type(node_) == PLIST_DICT;
}

bool PlistNode::isArray() const {
    return node_ && plist_get_node_type(node_) == PLIST_ARRAY;
}

// A missing key or a node of another kind gives an empty node, so lookups can be chained and
// tested once at the end.
PlistNode PlistNode::operator[](const char* key) const {
    return PlistNode(isDictionary() ? plist_dict_get_item(node_, key) : nullptr);
}

std::vector<std::pair<std::string, PlistNode>> PlistNode::members() const {
    std::vector<std::pair<std::string, PlistNode>> found;
    if (!isDictionary()) {
        return found;
    }
    plist_dict_iter iterator = nullptr;
    plist_dict_new_iter(node_, &iterator);
    if (!iterator) {
        return found;
    }
    found.reserve(plist_dict_get_size(node_));
    while (true) {
        char* key = nullptr;
        plist_t value = nullptr;
        // The key is a copy that has to be freed here, while the value still belongs to the tree.
        // A null value marks the end.
        plist_dict_next_item(node_, iterator, &key, &value);
        if (!value) {
            std::free(key);
            break;
        }
        if (key) {
            found.emplace_back(key, PlistNode(value));
            std::free(key);
        }
    }
    std::free(iterator);  // libplist 2.2 hands the iterator out from malloc
    return found;
}

uint32_t PlistNode::size() const {
    return isArray() ? plist_array_get_size(node_) : 0;
}

// size() is 0 for anything but an array, so this one comparison also covers nodes of other kinds.
PlistNode PlistNode::at(uint32_t index) const {
    return PlistNode(index < size() ? plist_array_get_item(node_, index) : nullptr);
}

std::optional<std::string> PlistNode::string() const {
    if (!node_ || plist_get_node_type(node_) != PLIST_STRING) {
        return std::nullopt;
    }
    uint64_t length = 0;
    // The pointer leads into the tree, so the text is copied out to outlive it.
    const char* text = plist_get_string_ptr(node_, &length);
    return text ? std::string(text, length) : std::string();
}

std::optional<int64_t> PlistNode::integer() const {
    if (!node_) {
        return std::nullopt;
    }
    switch (plist_get_node_type(node_)) {
        case PLIST_UINT: {
            uint64_t value = 0;
            plist_get_uint_val(node_, &value);
            return static_cast<int64_t>(value);  // negative numbers are stored two's complement
        }
        case PLIST_REAL: {
            double value = 0;
            plist_get_real_val(node_, &value);
            // The bound lies just below 2^63, about 9.22e18, so the cast cannot overflow. NaN
            // fails the first comparison and infinity the second. 3.0 gives 3, and 3.5 gives
            // nothing.
            if (std::trunc(value) == value && std::abs(value) < 9.2e18) {
                return static_cast<int64_t>(value);
            }
            return std::nullopt;
        }
        case PLIST_STRING: {
            // The kind was just checked, so string() holds a value here.
            std::string text = *string();
            const size_t first = text.find_first_not_of(" \t");
            const size_t last = text.find_last_not_of(" \t");
            if (first == std::string::npos) {
                return std::nullopt;
            }
            std::string_view digits(text.data() + first, last - first + 1);
            // from_chars accepts a minus sign but no plus sign, so a leading plus is dropped
            // first: " +12 " gives 12.
            if (!digits.empty() && digits.front() == '+') {
                digits.remove_prefix(1);
            }
            int64_t value = 0;
            const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
            // Parsing must use up all the digits: "12px" stops at the p and gives nothing, as does
            // a number outside the 64-bit range.
            if (error != std::errc() || end != digits.data() + digits.size()) {
                return std::nullopt;
            }
            return value;
        }
        default: return std::nullopt;
    }
}

std::optional<bool> PlistNode::boolean() const {
    if (!node_ || plist_get_node_type(node_) != PLIST_BOOLEAN) {
        return std::nullopt;
    }
    uint8_t value = 0;
    plist_get_bool_val(node_, &value);
    return value != 0;
}

void PropertyList::Deleter::operator()(void* node) const {
    plist_free(node);
}

std::optional<PropertyList> PropertyList::parse(std::string_view bytes) {
    // The size limit also keeps the narrowing to uint32_t below exact, and the precheck has to run
    // before libplist sees the bytes.
    if (bytes.empty() || bytes.size() > kMaximumBytes || !safeForPlistParser(bytes)) {
        return std::nullopt;
    }
    plist_t root = nullptr;
    plist_from_memory(bytes.data(), static_cast<uint32_t>(bytes.size()), &root);
    if (!root) {
        return std::nullopt;
    }
    PropertyList list;
    // A shared_ptr to void cannot delete its target by itself, so the deleter is given here;
    // copies of the list share one tree.
    list.root_ = std::shared_ptr<void>(root, Deleter{});
    return list;
}

std::optional<PropertyList> PropertyList::fromFile(const std::filesystem::path& path, std::string* whyNot) {
    const auto bytes = OperatingSystem::readRegularFile(path, kMaximumBytes, whyNot);
    if (!bytes) {
        return std::nullopt;
    }
    auto list = parse(*bytes);
    // A failed read has already left its own reason, so only a parse failure is described here.
    if (!list && whyNot) {
        *whyNot = "not a property list, or nested too deeply";
    }
    return list;
}

}  // namespace zanvio
