/*
 * Feeds the property list reader XML and binary lists that are too deep, cyclic, cut short or
 * oddly keyed, and checks that they are refused while ordinary ones still parse. Small builders
 * write the lists byte by byte: objects are made first, then binaryList adds the header, the
 * offset table and the trailer. The last test goes through files and checks size and file type as
 * well.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "base/os.h"
#include "base/plist_dictionary.h"
#include "base/plist_precheck.h"
#include "base/property_list.h"
#include "tests/support/temporary_folder.h"

namespace zanvio {
namespace {

namespace fs = std::filesystem;

std::string nestedXml(int depth) {
    // The tag inside the comment is no element, so a depth count that includes it would be off by
    // one.
    std::string text = "<?xml version=\"1.0\"?><!-- <array> in a comment --><plist version=\"1.0\">";
    for (int i = 0; i < depth; ++i) {
        // Arrays and dictionaries alternate, and a dictionary needs a key before its value. Depth
        // 2 gives an array holding a dictionary that holds the innermost empty array.
        text += i % 2 ? "<dict><key>k</key>" : "<array>";
    }
    text += "<array/>";
    for (int i = depth - 1; i >= 0; --i) {
        text += i % 2 ? "</dict>" : "</array>";
    }
    return text + "</plist>";
}

void appendBigEndian(std::string& bytes, uint64_t value, int size) {
    // Highest byte first: 0x0102 in four bytes becomes 00 00 01 02.
    for (int i = size - 1; i >= 0; --i) {
        bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
    }
}

// A binary list of the objects (references four bytes wide), the first of them its root.
std::string binaryList(const std::vector<std::string>& objects) {
    std::string bytes = "bplist00";
    std::vector<uint64_t> offsets;
    for (const std::string& object : objects) {
        // Offsets count from the start of the file, so the first object is at 8, right behind the
        // header.
        offsets.push_back(bytes.size());
        bytes += object;
    }
    const uint64_t table = bytes.size();
    for (uint64_t offset : offsets) {
        appendBigEndian(bytes, offset, 4);
    }
    // Starts the trailer, which must be exactly 32 bytes at the very end: six unused, two sizes,
    // then three numbers of eight bytes.
    bytes += std::string(6, '\0');
    bytes += static_cast<char>(4);  // offset size
    bytes += static_cast<char>(4);  // reference size
    appendBigEndian(bytes, objects.size(), 8);
    appendBigEndian(bytes, 0, 8);  // top object
    appendBigEndian(bytes, table, 8);
    return bytes;
}

std::string reference(uint64_t object) {
    std::string bytes;
    appendBigEndian(bytes, object, 4);
    return bytes;
}

// An object: its marker byte, then what follows it.
std::string object(char marker, const std::string& rest = {}) {
    std::string bytes(1, marker);
    bytes += rest;
    return bytes;
}

// Arrays each holding the next; the last refers back to the first when cyclic.
std::string nestedBinary(uint32_t depth, bool cyclic = false) {
    std::vector<std::string> objects;
    for (uint32_t i = 0; i + 1 < depth; ++i) {
        // 0xA1 marks an array of one element and 0xA0 an empty one. With depth 3 and a cycle,
        // object 0 holds 1, 1 holds 2 and 2 holds 0 again.
        objects.push_back(object('\xA1', reference(i + 1)));
    }
    objects.push_back(cyclic ? object('\xA1', reference(0)) : object('\xA0'));
    return binaryList(objects);
}

// A dictionary of one key, whose text may hold a zero character.
std::string binaryDictionary(const std::string& key) {
    // 0xD1 is a dictionary of one pair, with object 1 as key and object 2, the value true, behind
    // it. The low half of the key's marker is its length, so "name" gets 0x54; keys must stay
    // below 15 characters.
    return binaryList({object('\xD1', reference(1) + reference(2)), object(static_cast<char>(0x50 | key.size()), key),
                       object('\x09')});
}

TEST(PropertyListLimits, ListsThatWouldBreakTheParserAreRefusedBeforeIt) {
    struct Case {
        const char* label;
        std::string bytes;
        bool parsed;
    };
    // The innermost array adds a level, so a depth of one less than the limit lands exactly on it.
    // The list cut to 40 bytes has lost its trailer. The key with a zero character needs its
    // length given, or the string would end at "na".
    const Case cases[] = {
        {"shallow XML", nestedXml(10), true},
        {"XML at the limit", nestedXml(kPlistNestingLimit - 1), true},
        {"XML past the limit", nestedXml(kPlistNestingLimit + 1), false},
        {"XML 200000 deep", nestedXml(200000), false},
        {"shallow binary", nestedBinary(10), true},
        {"binary 200000 deep", nestedBinary(200000), false},
        {"binary cycle", nestedBinary(3, true), false},
        {"binary cut short", nestedBinary(10).substr(0, 40), false},
        {"binary key", binaryDictionary("name"), true},
        {"binary key with a zero character", binaryDictionary(std::string("na\0me", 5)), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const auto list = PropertyList::parse(c.bytes);
        EXPECT_EQ(list.has_value(), c.parsed);
        if (list) {
            // An accepted list must also have kept its content: an array as root, or the one pair
            // of the dictionary.
            EXPECT_TRUE(list->root().isArray() || list->root().members().size() == 1);
        }
    }
}

TEST(PropertyListLimits, OnlyRegularFilesOfASaneSizeAreRead) {
    testing::TemporaryFolder folder;
    std::ofstream(folder / "deep.plist") << nestedXml(200000);
    // A single byte over the limit, so the size alone must be the reason for refusing it.
    std::ofstream(folder / "huge.plist") << std::string(PropertyList::kMaximumBytes + 1, ' ');
    // /dev/zero never ends, so reading it to the end would not return.
    for (const fs::path& path : {folder / "deep.plist", folder / "huge.plist", fs::path("/dev/zero")}) {
        SCOPED_TRACE(path);
        std::string reason;
        EXPECT_FALSE(PropertyList::fromFile(path, &reason));
        EXPECT_FALSE(reason.empty());
        EXPECT_FALSE(readPlistDictionary(path)) << "settings read through the same door";
    }
    // A list from the program's own resources must still load, which shows the limits do not shut
    // out ordinary files.
    EXPECT_TRUE(PropertyList::fromFile(OperatingSystem::detect().resources / "Filters.plist"));
}

}  // namespace
}  // namespace zanvio
