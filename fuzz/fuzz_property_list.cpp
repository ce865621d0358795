/*
 * Parses the fuzz input in memory as a property list and, when that succeeds, walks the tree from
 * its root.
 */
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "base/property_list.h"

namespace {

// Touches every node the way the catalogue and settings readers do.
size_t visit(const zanvio::PlistNode& node, int depth) {
    // The root is depth 0, so 257 nested levels pass and the next one traps.
    if (depth > 256) {
        __builtin_trap();  // deeper than the reader lets through
    }
    size_t count = 1;
    // All three accessors are tried whatever the node's type; value_or covers the ones that yield
    // nothing.
    count += node.string().value_or("").size() + static_cast<size_t>(node.integer().value_or(0) & 1) +
             static_cast<size_t>(node.boolean().value_or(false));
    for (const auto& [key, member] : node.members()) {
        count += key.size() + visit(member, depth + 1);
    }
    for (uint32_t i = 0; i < node.size(); ++i) {
        count += visit(node.at(i), depth + 1);
    }
    return count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto list = zanvio::PropertyList::parse(std::string_view(reinterpret_cast<const char*>(data), size));
    if (list) {
        visit(list->root(), 0);
    }
    return 0;
}
