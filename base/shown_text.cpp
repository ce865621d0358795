/*
 * Turns arbitrary bytes into text that can be shown on one line. Printable ASCII and valid UTF-8
 * are copied, while control characters and bytes that are not UTF-8 become escapes. Backslashes
 * are doubled, so an escape can be told from the same characters in the input.
 */
#include "base/shown_text.h"

#include "base/log.h"

namespace zanvio {
namespace {

bool isContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

// The length of the UTF-8 sequence starting at text[at], or 0 when it is not a valid one
// (overlong forms, surrogates and code points past U+10FFFF included).
size_t sequenceLength(std::string_view text, size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    // C0 and C1 are left out because they could only begin overlong forms of ASCII.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        // The second byte alone settles the special cases: E0 below A0 would be overlong, and ED
        // above 9F would be a surrogate.
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        // F0 below 90 would be overlong, and F4 above 8F would pass U+10FFFF.
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    // Tested before any later byte is read, since the text may end in the middle of a sequence.
    if (at + length > text.size()) {
        return 0;
    }
    const auto second = static_cast<unsigned char>(text[at + 1]);
    if (second < low || second > high) {
        return 0;
    }
    for (size_t i = 2; i < length; ++i) {
        if (!isContinuation(static_cast<unsigned char>(text[at + i]))) {
            return 0;
        }
    }
    return length;
}

void appendByteEscape(std::string& shown, unsigned char byte) {
    shown += formatString("\\x%02x", byte);
}

void appendAscii(std::string& shown, char c) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '\\') {
        shown += "\\\\";
    } else if (c == '\n') {
        shown += "\\n";
    } else if (c == '\t') {
        shown += "\\t";
    } else if (byte < 0x20 || byte == 0x7F) {
        appendByteEscape(shown, byte);
    } else {
        shown += c;
    }
}

}  // namespace

std::string shownText(std::string_view text) {
    std::string shown;
    shown.reserve(text.size());
    for (size_t at = 0; at < text.size();) {
        const auto byte = static_cast<unsigned char>(text[at]);
        if (byte < 0x80) {
            appendAscii(shown, text[at]);
            ++at;
            continue;
        }
        const size_t length = sequenceLength(text, at);
        // U+0080 to U+009F, the C1 controls, are C2 80 to C2 9F.
        const bool control = length == 2 && byte == 0xC2 && static_cast<unsigned char>(text[at + 1]) <= 0x9F;
        // A bad sequence uses up only its first byte, so reading resumes at the next one and no
        // valid character after it is lost: E2 82 41 becomes \xe2\x82A.
        const size_t taken = length == 0 ? 1 : length;
        if (length == 0 || control) {
            for (size_t i = 0; i < taken; ++i) {
                appendByteEscape(shown, static_cast<unsigned char>(text[at + i]));
            }
        } else {
            shown.append(text.substr(at, taken));
        }
        at += taken;
    }
    return shown;
}

}  // namespace zanvio
