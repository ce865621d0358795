#pragma once

#include <string>
#include <vector>

namespace zanvio::testing {

struct ProgramResult {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs a program with arguments (no shell) and collects its exit status and output.
ProgramResult runProgram(const std::string& program, const std::vector<std::string>& arguments);

}  // namespace zanvio::testing
