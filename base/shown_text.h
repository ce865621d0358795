#pragma once

#include <string>
#include <string_view>

namespace zanvio {

// A text as it may appear inside one console line: backslashes, line breaks, tabs and every other
// control character (C0, DEL and the C1 range) written as escapes, as are bytes that are no part
// of valid UTF-8, so that a name can neither break the line nor steer the terminal. Other text is
// kept as it is, and no two texts are shown alike.
std::string shownText(std::string_view text);

}  // namespace zanvio
