#include "cli/arguments.h"

#include <algorithm>
#include <charconv>

namespace zanvio::cli {
namespace {
bool listed(const std::vector<std::string>& list, const std::string& word) {
    return std::find(list.begin(), list.end(), word) != list.end();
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
            if (value(word)) {
                throw UsageError(word + " given twice");
            }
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

bool Arguments::flag(const std::string& name) const {
    return listed(flags_, name);
}

int Arguments::integer(const std::string& name, int fallback, int low, int high) const {
    const auto text = value(name);
    if (!text) {
        return fallback;
    }
    int number = 0;
    const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), number);
    if (error != std::errc() || end != text->data() + text->size() || number < low || number > high) {
        throw UsageError(name + " must be a whole number from " + std::to_string(low) + " to " +
                         std::to_string(high) + ", not '" + *text + "'");
    }
    return number;
}

}  // namespace zanvio::cli
