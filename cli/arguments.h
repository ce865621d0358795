#pragma once

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/regular_file.h"

namespace zanvio::cli {

// A mistake in what the user asked for: reported as one line, exit status 2.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The words after a command: "--name value" options and "--flag" switches.
class Arguments {
public:
    Arguments(std::vector<std::string> words, std::vector<std::string> valueOptions, std::vector<std::string> flags);

    std::optional<std::string> value(const std::string& name) const;
    std::string required(const std::string& name) const;
    // A required file option, refused at once (MediaError) when it names a protocol rather than a
    // file, or something other than a regular file (a named pipe, a device, a folder), or, for
    // reading, nothing.
    std::filesystem::path requiredFile(const std::string& name, FileUse use) const;
    bool flag(const std::string& name) const;
    // A number option within [low, high]: a whole number for an integer type, a finite one for a
    // floating type; nothing when absent. Anything else is a UsageError naming the option.
    template <typename Number>
    std::optional<Number> number(const std::string& name, Number low, Number high) const;
    // The same for an option that must be given.
    template <typename Number>
    Number requiredNumber(const std::string& name, Number low, Number high) const;

private:
    std::vector<std::pair<std::string, std::string>> values_;
    std::vector<std::string> flags_;
};

}  // namespace zanvio::cli
