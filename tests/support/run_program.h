#pragma once

#include <chrono>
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

// A program started with arguments (no shell), running beside the test until waited for.
class RunningProgram {
public:
    RunningProgram(const std::string& program, const std::vector<std::string>& arguments,
                   const ProgramLimits& limits = {});
    // Waits for the program's end, if not waited for yet.
    ~RunningProgram();
    RunningProgram(const RunningProgram&) = delete;
    RunningProgram& operator=(const RunningProgram&) = delete;

    // Its exit status and output, once it has ended; one still running after the limit is
    // killed, with every program it started.
    ProgramResult wait(std::optional<std::chrono::milliseconds> limit = std::nullopt);

private:
    std::string outName_ = "/tmp/zanvio-test-out-XXXXXX";
    std::string errName_ = "/tmp/zanvio-test-err-XXXXXX";
    int child_ = -1;
};

// Runs a program with arguments (no shell) and collects its exit status and output.
ProgramResult runProgram(const std::string& program, const std::vector<std::string>& arguments,
                         const ProgramLimits& limits = {});

// The built programs under test. Only run_program.cpp knows their paths, so the other test files'
// compile flags hold no build folder and their compiled objects are shared between checkouts.
std::string commandLineProgram();
std::string applicationProgram();

}  // namespace zanvio::testing
