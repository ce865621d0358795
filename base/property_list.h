#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zanvio {

// A read-only view of one node of a property list.
class PlistNode {
public:
    explicit PlistNode(void* node = nullptr) : node_(node) {}

    explicit operator bool() const { return node_ != nullptr; }
    bool isDictionary() const;
    bool isArray() const;

    // Dictionary member, or an empty node.
    PlistNode operator[](const char* key) const;
    // Every member of a dictionary with its key, in the list's order (nothing for anything else).
    std::vector<std::pair<std::string, PlistNode>> members() const;
    // Array size and elements (0 and empty nodes for anything else).
    uint32_t size() const;
    PlistNode at(uint32_t index) const;

    std::optional<std::string> string() const;
    // An integer, a real with no fraction, or a string holding a whole number.
    std::optional<int64_t> integer() const;
    std::optional<bool> boolean() const;

private:
    void* node_;
};

// An owned property list parsed from XML or binary form.
class PropertyList {
public:
    // Larger lists are refused unread: ours are a few kilobytes.
    static constexpr size_t kMaximumBytes = 4 * 1024 * 1024;

    // Nothing when the bytes are not a property list, or nest deeper than any of ours does.
    static std::optional<PropertyList> parse(std::string_view bytes);
    // Nothing when the file is missing, unreadable, not a regular file, too large, or not a
    // property list.
    // The reason goes to whyNot when given.
    static std::optional<PropertyList> fromFile(const std::filesystem::path& path, std::string* whyNot = nullptr);

    PlistNode root() const { return PlistNode(root_.get()); }

private:
    struct Deleter {
        void operator()(void* node) const;
    };
    std::shared_ptr<void> root_;
};

}  // namespace zanvio
