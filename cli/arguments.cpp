/*
 * Sorts the words after a command into switches and name-value pairs once, in the constructor, and
 * answers every lookup from those two lists. A word that is on neither list of allowed names
 * throws there, so the lookups need not look for stray words. The stricter lookups rest on value()
 * and add their own check: that the option is there, that it names a plain file, or that it is a
 * number in range.
 */
#include "cli/arguments.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <limits>
#include <type_traits>

#include "media/plain_file.h"

namespace zanvio::cli {
namespace {
bool listed(const std::vector<std::string>& list, const std::string& word) {
    return std::find(list.begin(), list.end(), word) != list.end();
}

// A bound as the user would write it: 600, not 600.000000.
template <typename Number>
std::string shortest(Number number) {
    char text[32];
    // to_chars writes no closing zero, so the string ends at end; the shortest form of a double
    // takes at most 24 characters.
    const auto [end, error] = std::to_chars(text, text + sizeof text, number);
    return error == std::errc() ? std::string(text, end) : std::string();
}
}  // namespace

Arguments::Arguments(std::vector<std::string> words, std::vector<std::string> valueOptions,
                     std::vector<std::string> flags) {
    for (size_t i = 0; i < words.size(); ++i) {
        const std::string& word = words[i];
        if (listed(flags, word)) {
            flags_.push_back(word);
        } else if (listed(valueOptions, word)) {
            if (i + 1 >= words.size()) {
                throw UsageError(word + " needs a value");
            }
            // Looks among the pairs stored so far; a repeated switch, by contrast, is accepted.
            if (value(word)) {
                throw UsageError(word + " given twice");
            }
            // The next word is taken whatever it looks like: "--in --out" gives --in the value
            // "--out".
            values_.emplace_back(word, words[++i]);
        } else {
            throw UsageError("unknown argument '" + word + "'");
        }
    }
}

std::optional<std::string> Arguments::value(const std::string& name) const {
    for (const auto& [key, text] : values_) {
        if (key == name) {
            return text;
        }
    }
    return std::nullopt;
}

std::string Arguments::required(const std::string& name) const {
    auto text = value(name);
    if (!text) {
        throw UsageError(name + " is required");
    }
    return *text;
}

std::filesystem::path Arguments::requiredFile(const std::string& name, FileUse use) const {
    std::filesystem::path path = required(name);
    requirePlainFile(path, use);
    return path;
}

bool Arguments::flag(const std::string& name) const {
    return listed(flags_, name);
}

template <typename Number>
std::optional<Number> Arguments::number(const std::string& name, Number low, Number high) const {
    const auto text = value(name);
    if (!text) {
        return std::nullopt;
    }
    Number number{};
    const char* const end = text->data() + text->size();
    // Parsing stops at the first character that does not fit: "12x" leaves last at the x, short of
    // end, and is refused below, as are an empty text and a leading "+".
    const auto [last, error] = std::from_chars(text->data(), end, number);
    // The range test also refuses nan and the infinities; an overflowing text is an error already.
    if (error != std::errc() || last != end || !(number >= low && number <= high)) {
        const std::string kind = std::is_integral_v<Number> ? "a whole number" : "a number";
        // Bounds that span the type's whole range say nothing to the user, so the message leaves
        // them out.
        const bool bounded = low != std::numeric_limits<Number>::lowest() || high != std::numeric_limits<Number>::max();
        const std::string range = bounded ? " from " + shortest(low) + " to " + shortest(high) : "";
        throw UsageError(name + " must be " + kind + range + ", not '" + *text + "'");
    }
    return number;
}

template <typename Number>
Number Arguments::requiredNumber(const std::string& name, Number low, Number high) const {
    // Throws when the option is absent, so the optional dereferenced next holds a number.
    required(name);
    return *number(name, low, high);
}

// The templates are defined in this file, so another number type needs its own line here to link.
template std::optional<int> Arguments::number(const std::string&, int, int) const;
template std::optional<int64_t> Arguments::number(const std::string&, int64_t, int64_t) const;
template std::optional<double> Arguments::number(const std::string&, double, double) const;
template int64_t Arguments::requiredNumber(const std::string&, int64_t, int64_t) const;

}  // namespace zanvio::cli
