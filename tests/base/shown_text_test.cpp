/*
 * Feeds texts to shownText and compares the printable form of each: control characters and bytes
 * that are not valid UTF-8 must come back as escapes, readable text unchanged. One loop walks a
 * table of cases and also collects the results, to prove that no two inputs look the same.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "base/shown_text.h"

namespace zanvio {
namespace {

TEST(ShownText, ControlCharactersAndBrokenBytesBecomeEscapesAndTextStays) {
    struct Case {
        const char* label;
        std::string text;
        std::string shown;
    };
    // Some literals are split because a hex escape takes in every hex digit after it: "\x9b2J"
    // would read as one number 9b2, not as byte 9b and then "2J".
    const Case cases[] = {
        {"plain", "1700000000_Zanvio.mp4", "1700000000_Zanvio.mp4"},
        {"line break", "Mug\nBig", "Mug\\nBig"},
        {"tab", "a\tb", "a\\tb"},
        {"backslash, so an escape is never ambiguous", "a\\nb", "a\\\\nb"},
        {"terminal escape", "\x1b[2Jgone", "\\x1b[2Jgone"},
        {"carriage return and bell", "a\rb\x07", "a\\x0db\\x07"},
        {"delete", "a\x7f", "a\\x7f"},
        {"C1 control in UTF-8 (CSI)", "a\xc2\x9b" "2J", "a\\xc2\\x9b2J"},
        {"accented letters and an emoji", "Caf\xc3\xa9 \xf0\x9f\x98\x80", "Caf\xc3\xa9 \xf0\x9f\x98\x80"},
        {"no-break space is text", "a\xc2\xa0" "b", "a\xc2\xa0" "b"},
        {"a lone byte that is no UTF-8", "a\x9b" "b", "a\\x9bb"},
        {"a sequence cut short", "a\xe2\x82", "a\\xe2\\x82"},
        {"an overlong slash", "\xc0\xaf", "\\xc0\\xaf"},
        {"a surrogate", "\xed\xa0\x80", "\\xed\\xa0\\x80"},
        {"past U+10FFFF", "\xf4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"},
        {"a nul byte", std::string("a\0b", 3), "a\\x00b"},
    };
    // insert() reports false for a result already present, so a line break and a typed backslash
    // with n fail here if both came out as \n.
    std::set<std::string> shownTexts;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(shownText(c.text), c.shown);
        EXPECT_TRUE(shownTexts.insert(shownText(c.text)).second) << "two texts shown alike";
    }
}

}  // namespace
}  // namespace zanvio
