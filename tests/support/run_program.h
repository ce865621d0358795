#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace zanvio::testing {

struct ProgramResult {
    int status = -1;
    std::string out;
    std::string err;
};

// What the program may not exceed: a file size limit makes a write past it fail as on a full disk.
struct ProgramLimits {
    std::optional<size_t> fileSizeBytes;
};

// Runs a program with arguments (no shell) and collects its exit status and output.
ProgramResult runProgram(const std::string& program, const std::vector<std::string>& arguments,
                         const ProgramLimits& limits = {});

// The built programs under test. Only run_program.cpp knows their paths, so the other test files'
// compile flags hold no build folder and their compiled objects are shared between checkouts.
std::string commandLineProgram();
std::string applicationProgram();

}  // namespace zanvio::testing
