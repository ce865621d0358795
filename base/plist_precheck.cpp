/*
 * Examines the raw bytes of a property list before libplist parses them. Bytes with the binary
 * magic go to BinaryWalk, which follows object references from the top object; anything else is
 * scanned as XML by counting tags. Both loop instead of recursing, so deep input costs the check
 * itself no call stack.
 */
#include "base/plist_precheck.h"

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace zanvio {
namespace {

constexpr std::string_view kBinaryMagic = "bplist00";
constexpr size_t kBinaryTrailer = 32;
// Shared references can make a small table into a huge tree: past this many visits it is refused.
constexpr size_t kMaximumVisits = 1 << 20;

// substr throws when at is past the end, so at may be at most text.size(). A '<' as the last byte
// gives exactly that, and the empty rest matches no tag name.
bool startsWithAt(std::string_view text, size_t at, std::string_view prefix) {
    return text.substr(at, prefix.size()) == prefix;
}

// Counts <array> and <dict> levels, skipping comments, CDATA and processing instructions.
bool xmlWithinLimit(std::string_view text, int limit) {
    int depth = 0;
    for (size_t at = text.find('<'); at != std::string_view::npos; at = text.find('<', at + 1)) {
        for (const auto& [open, close] : {std::pair<std::string_view, std::string_view>{"<!--", "-->"},
                                          {"<![CDATA[", "]]>"},
                                          {"<?", "?>"}}) {
            if (startsWithAt(text, at, open)) {
                // The search starts after the opener so that the two marks cannot share
                // characters. It leaves at on the first character of the closing mark, which the
                // tag tests below do not take for a container.
                at = text.find(close, at + open.size());
                if (at == std::string_view::npos) {
                    return true;  // unterminated: the parser refuses it
                }
                break;
            }
        }
        const bool closing = startsWithAt(text, at, "</");
        const size_t name = at + (closing ? 2 : 1);
        // Only the start of the name is compared, so a tag with attributes counts as well.
        const bool container = startsWithAt(text, name, "array") || startsWithAt(text, name, "dict");
        if (!container) {
            continue;
        }
        const size_t end = text.find('>', name);
        if (end == std::string_view::npos) {
            return true;
        }
        if (closing) {
            --depth;
        } else if (text[end - 1] != '/' && ++depth > limit) {
            return false;
        }
    }
    return true;
}

// A big-endian unsigned number of 1 to 8 bytes.
std::optional<uint64_t> bigEndian(std::string_view bytes, uint64_t at, uint64_t size) {
    // The order matters: once at is known to be within the bytes, the subtraction cannot wrap,
    // whereas at + size could. With 10 bytes, at 8 and size 4, only 2 remain and the answer is
    // nothing.
    if (size == 0 || size > 8 || at > bytes.size() || size > bytes.size() - at) {
        return std::nullopt;
    }
    uint64_t value = 0;
    for (uint64_t i = 0; i < size; ++i) {
        // The cast stops a byte of 0x80 or more from being sign-extended. Bytes 01 02 give 0x0102,
        // which is 258.
        value = (value << 8) | static_cast<uint8_t>(bytes[at + i]);
    }
    return value;
}

// A depth-first walk of a binary list with its own stack of pending objects. safe() has to fill
// the sizes from the trailer before the other methods run, since they divide by them. The bytes
// are only viewed and must outlive the walk.
class BinaryWalk {
public:
    explicit BinaryWalk(std::string_view bytes) : bytes_(bytes) {}

    bool safe(int limit) {
        // Needs at least kBinaryTrailer bytes, or this subtraction wraps; the caller checks the
        // length first.
        const uint64_t trailer = bytes_.size() - kBinaryTrailer;
        const auto offsetSize = bigEndian(bytes_, trailer + 6, 1);
        const auto referenceSize = bigEndian(bytes_, trailer + 7, 1);
        const auto objects = bigEndian(bytes_, trailer + 8, 8);
        const auto top = bigEndian(bytes_, trailer + 16, 8);
        const auto table = bigEndian(bytes_, trailer + 24, 8);
        if (!offsetSize || !referenceSize || !objects || !top || !table || *top >= *objects || *offsetSize == 0 ||
            *offsetSize > 8 || *referenceSize == 0 || *referenceSize > 8) {
            return false;
        }
        offsetSize_ = *offsetSize;
        referenceSize_ = *referenceSize;
        objects_ = *objects;
        table_ = *table;
        // The top object is at depth 1 and objects of every kind count, not just containers: with
        // a limit of 1 an empty array passes, but an array holding one number does not.
        std::vector<std::pair<uint64_t, int>> pending{{*top, 1}};
        for (size_t visits = 0; !pending.empty(); ++visits) {
            const auto [object, depth] = pending.back();
            pending.pop_back();
            // No record of visited objects is kept. A cycle ends because each step goes one level
            // deeper until the limit. Sharing ends at the visit count: 30 arrays that each refer
            // twice to the next would otherwise take about a billion visits.
            if (depth > limit || visits > kMaximumVisits) {
                return false;
            }
            const auto children = childrenOf(object);
            if (!children) {
                return false;
            }
            for (uint64_t child : *children) {
                pending.emplace_back(child, depth + 1);
            }
        }
        return true;
    }

private:
    // Where an object starts, and its marker byte.
    std::optional<std::pair<uint64_t, uint64_t>> objectAt(uint64_t object) const {
        // The count comes from the list itself and may be huge, so the division makes sure that
        // table_ + object * offsetSize_ cannot wrap.
        if (object >= objects_ || object > (UINT64_MAX - table_) / offsetSize_) {
            return std::nullopt;
        }
        const auto start = bigEndian(bytes_, table_ + object * offsetSize_, offsetSize_);
        const auto marker = start ? bigEndian(bytes_, *start, 1) : std::nullopt;
        if (!marker) {
            return std::nullopt;
        }
        return std::pair{*start, *marker};
    }

    // The count of an object's elements and where they start: the marker's low four bits, or an
    // integer object after it when they are all set.
    std::optional<std::pair<uint64_t, uint64_t>> countAt(uint64_t start, uint64_t marker) const {
        // Marker A3 means 3 elements from start + 1. Marker AF followed by 11 01 2C means a
        // two-byte count of 300, with the elements from start + 4.
        if ((marker & 0xF) != 0xF) {
            return std::pair{marker & 0xF, start + 1};
        }
        const auto sizeMarker = bigEndian(bytes_, start + 1, 1);
        // An exponent of at most 3 keeps the count within the 8 bytes bigEndian can read.
        if (!sizeMarker || (*sizeMarker >> 4) != 0x1 || (*sizeMarker & 0xF) > 3) {
            return std::nullopt;
        }
        const uint64_t size = uint64_t{1} << (*sizeMarker & 0xF);
        const auto value = bigEndian(bytes_, start + 2, size);
        if (!value) {
            return std::nullopt;
        }
        return std::pair{*value, start + 2 + size};
    }

    // An ASCII or UTF-16 string without a zero character.
    bool isTextKey(uint64_t object) const {
        const auto found = objectAt(object);
        if (!found) {
            return false;
        }
        const auto [start, marker] = *found;
        const uint64_t kind = marker >> 4;
        const auto counted = countAt(start, marker);
        if ((kind != 0x5 && kind != 0x6) || !counted) {
            return false;
        }
        const uint64_t unit = kind == 0x5 ? 1 : 2;
        const auto [count, text] = *counted;
        if (count > bytes_.size() / unit) {
            return false;
        }
        for (uint64_t i = 0; i < count; ++i) {
            // UTF-16 is tested by whole units, so the zero byte in 00 41 is accepted while 00 00
            // is not.
            const auto character = bigEndian(bytes_, text + i * unit, unit);
            if (!character || *character == 0) {
                return false;
            }
        }
        return true;
    }

    // The objects a container refers to (none for any other object); nothing when malformed.
    std::optional<std::vector<uint64_t>> childrenOf(uint64_t object) const {
        const auto found = objectAt(object);
        if (!found) {
            return std::nullopt;
        }
        const auto [start, marker] = *found;
        const uint64_t kind = marker >> 4;
        const bool dictionary = kind == 0xD;
        if (kind != 0xA && kind != 0xB && kind != 0xC && !dictionary) {
            return std::vector<uint64_t>{};
        }
        const auto counted = countAt(start, marker);
        if (!counted) {
            return std::nullopt;
        }
        auto [count, references] = *counted;
        // No count can exceed the references that fit in the bytes. This bounds the reserve below
        // and keeps the index products from overflowing.
        if (count > bytes_.size() / referenceSize_) {
            return std::nullopt;
        }
        if (dictionary) {
            for (uint64_t i = 0; i < count; ++i) {
                const auto key = bigEndian(bytes_, references + i * referenceSize_, referenceSize_);
                if (!key || !isTextKey(*key)) {
                    return std::nullopt;
                }
            }
            // All key references come before the value references, so 3 keys of 2 bytes each move
            // the start by 6.
            references += count * referenceSize_;  // only values nest
        }
        std::vector<uint64_t> children;
        children.reserve(count);
        for (uint64_t i = 0; i < count; ++i) {
            const auto child = bigEndian(bytes_, references + i * referenceSize_, referenceSize_);
            if (!child) {
                return std::nullopt;
            }
            children.push_back(*child);
        }
        return children;
    }

    std::string_view bytes_;
    uint64_t offsetSize_ = 0;
    uint64_t referenceSize_ = 0;
    uint64_t objects_ = 0;
    uint64_t table_ = 0;
};

}  // namespace

bool safeForPlistParser(std::string_view bytes, int limit) {
    if (bytes.starts_with(kBinaryMagic)) {
        // The length test must come first, because safe() reads the trailer without checking that
        // there is room for one.
        return bytes.size() >= kBinaryMagic.size() + kBinaryTrailer && BinaryWalk(bytes).safe(limit);
    }
    return xmlWithinLimit(bytes, limit);
}

}  // namespace zanvio
