#pragma once

#include <string_view>

namespace zanvio {

// Arrays and dictionaries nested deeper than this are refused before a parser sees them: the
// parsers recurse once per level, and no list of ours goes past a handful.
inline constexpr int kPlistNestingLimit = 64;

// Whether the containers of an XML or binary property list nest no deeper than the limit. A binary
// list whose object table cannot be walked (references out of range, cycles) is refused too;
// bytes in neither form pass, for the parser to refuse.
bool withinNestingLimit(std::string_view bytes, int limit = kPlistNestingLimit);

}  // namespace zanvio
