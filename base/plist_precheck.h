#pragma once

#include <string_view>

namespace zanvio {

// Arrays and dictionaries nested deeper than this are refused before a parser sees them: the
// parsers recurse once per level, and no list of ours goes past a handful.
inline constexpr int kPlistNestingLimit = 64;

// Whether the bytes may be given to the property-list parser: the containers of an XML or binary
// list nest no deeper than the limit, and a binary list's dictionary keys are strings without zero
// characters (the parser aborts on one). A binary list whose object table cannot be walked
// (references out of range, cycles) is refused too; bytes in neither form pass, for the parser
// to refuse.
bool safeForPlistParser(std::string_view bytes, int limit = kPlistNestingLimit);

}  // namespace zanvio
