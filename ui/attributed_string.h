#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/color.h"

namespace zanvio::ui {

// How a stretch of text looks; what is unset follows the label.
struct TextStyle {
    std::optional<std::string> fontName;
    std::optional<double> pointSize;
    std::optional<Color> color;
    // Underlined with a single line in this colour.
    std::optional<Color> underlineColor;
    bool operator==(const TextStyle&) const = default;
};

// Text with styled ranges, for labels. Ranges are byte ranges of the UTF-8 text.
class AttributedString {
public:
    explicit AttributedString(std::string text, TextStyle style = {});

    const std::string& string() const { return text_; }

    // Styles the first occurrence of part over what it had; false when the text has none.
    bool styleFirstOccurrence(const std::string& part, const TextStyle& style);
    void style(size_t start, size_t length, const TextStyle& style);

    // The style at a byte of the text.
    TextStyle styleAt(size_t index) const;

    // Markup the drawing side renders as rich text: escaped text in spans with CSS styles.
    std::string markup() const;

private:
    struct Run {
        size_t start;
        size_t length;
        TextStyle style;
    };

    std::string text_;
    // In order; later runs win where they overlap.
    std::vector<Run> runs_;
};

}  // namespace zanvio::ui
