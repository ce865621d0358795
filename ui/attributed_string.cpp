/*
 * Stores text once with a list of style runs laid over it, and resolves the runs only when asked.
 * Styling appends a run, styleAt merges the runs covering a byte in order, and markup groups
 * neighbouring bytes of equal style into spans. Offsets are bytes, so a run should begin and end
 * on whole UTF-8 characters.
 */
#include "ui/attributed_string.h"

#include <algorithm>
#include <cmath>

namespace zanvio::ui {

namespace {

// Merges field by field: a run that sets only a colour keeps the font and size of the runs beneath
// it.
void merge(TextStyle& into, const TextStyle& over) {
    if (over.fontName) into.fontName = over.fontName;
    if (over.pointSize) into.pointSize = over.pointSize;
    if (over.color) into.color = over.color;
    if (over.underlineColor) into.underlineColor = over.underlineColor;
}

int channel(double part) {
    // Clamped first, so out-of-range parts stay within 0 to 255; 0.5 gives 127.5, rounded to 128.
    return static_cast<int>(std::lround(std::clamp(part, 0.0, 1.0) * 255.0));
}

std::string css(const Color& color) {
    return "rgba(" + std::to_string(channel(color.red)) + "," + std::to_string(channel(color.green)) + "," +
           std::to_string(channel(color.blue)) + "," + std::to_string(channel(color.alpha)) + ")";
}

std::string css(const TextStyle& style) {
    std::string text;
    if (style.fontName) {
        // Single quotes, because markup() puts these rules inside a double-quoted style attribute.
        text += "font-family:'" + *style.fontName + "';";
        if (style.fontName->ends_with("-Bold")) {
            text += "font-weight:700;";
        } else if (style.fontName->ends_with("-Semibold")) {
            text += "font-weight:600;";
        }
    }
    if (style.pointSize) {
        text += "font-size:" + std::to_string(static_cast<int>(std::lround(*style.pointSize))) + "px;";
    }
    if (style.color) {
        text += "color:" + css(*style.color) + ";";
    }
    if (style.underlineColor) {
        text += "text-decoration:underline;text-decoration-color:" + css(*style.underlineColor) + ";";
    }
    return text;
}

std::string escaped(const std::string& text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
            // Each source character is replaced once, so the ampersands of the inserted entities
            // are not escaped again.
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '\n': out += "<br>"; break;
            default: out += c;
        }
    }
    return out;
}

}  // namespace

AttributedString::AttributedString(std::string text, TextStyle style) : text_(std::move(text)) {
    // The base run covers the whole text and comes first, so each later run overrides it.
    runs_.push_back({0, text_.size(), std::move(style)});
}

bool AttributedString::styleFirstOccurrence(const std::string& part, const TextStyle& style) {
    // An empty part would be found at 0, so it is treated as absent.
    const size_t found = part.empty() ? std::string::npos : text_.find(part);
    if (found == std::string::npos) {
        return false;
    }
    this->style(found, part.size(), style);
    return true;
}

void AttributedString::style(size_t start, size_t length, const TextStyle& style) {
    runs_.push_back({start, length, style});
}

TextStyle AttributedString::styleAt(size_t index) const {
    TextStyle style;
    for (const auto& run : runs_) {
        if (index >= run.start && index < run.start + run.length) {
            merge(style, run.style);
        }
    }
    return style;
}

std::string AttributedString::markup() const {
    std::string out;
    size_t start = 0;
    while (start < text_.size()) {
        const TextStyle style = styleAt(start);
        size_t end = start + 1;
        // Compares resolved styles, not runs, so touching runs that look alike share one span. In
        // "Hello world" with only "world" coloured, bytes 0 to 5 come out as plain text and bytes
        // 6 to 10 as one span.
        while (end < text_.size() && styleAt(end) == style) {
            ++end;
        }
        const std::string rules = css(style);
        const std::string piece = escaped(text_.substr(start, end - start));
        out += rules.empty() ? piece : "<span style=\"" + rules + "\">" + piece + "</span>";
        start = end;
    }
    return out;
}

}  // namespace zanvio::ui
