#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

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
    bool flag(const std::string& name) const;
    // An integer option within [low, high]; fallback when absent.
    int integer(const std::string& name, int fallback, int low, int high) const;

private:
    std::vector<std::pair<std::string, std::string>> values_;
    std::vector<std::string> flags_;
};

}  // namespace zanvio::cli
