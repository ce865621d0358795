/*
 * Runs a program as a child process and collects its exit status and output. The constructor sends
 * both output streams to temporary files, so the child can't stall on a full pipe while the test
 * does other work. wait() reaps the child, reads the files and removes them.
 */
#include "tests/support/run_program.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <thread>

extern char** environ;

namespace zanvio::testing {
namespace {

std::string readAll(const std::string& path) {
    std::ifstream file(path);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

}  // namespace

RunningProgram::RunningProgram(const std::string& program, const std::vector<std::string>& arguments,
                               const ProgramLimits& limits) {
    // mkstemp writes the name it chose back into the string, which wait() later uses to read and
    // remove the file.
    const int outFile = mkstemp(outName_.data());
    const int errFile = mkstemp(errName_.data());
    std::vector<std::string> words{program};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (auto& word : words) {
        // Points into the strings of words, which must not change from here until execve.
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);

    // Only calls that are safe between fork and exec in a process with threads.
    child_ = ::fork();
    if (child_ == 0) {
        ::setpgid(0, 0);  // a group of its own, so that a program that overstays goes with its children
        ::dup2(outFile, 1);
        ::dup2(errFile, 2);
        if (limits.fileSizeBytes) {
            const rlimit limit{*limits.fileSizeBytes, *limits.fileSizeBytes};
            ::setrlimit(RLIMIT_FSIZE, &limit);
            ::signal(SIGXFSZ, SIG_IGN);  // the write fails instead of ending the program
        }
        ::execve(program.c_str(), argv.data(), environ);
        ::_exit(127);
    }
    // The child holds its own copies of these descriptors.
    close(outFile);
    close(errFile);
}

RunningProgram::~RunningProgram() {
    wait();
}

ProgramResult RunningProgram::wait(std::optional<std::chrono::milliseconds> limit) {
    ProgramResult result;
    // Only the first call has a child to wait for; a later one, such as the destructor's, returns
    // a default result.
    if (child_ > 0) {
        int status = 0;
        if (limit) {
            const auto deadline = std::chrono::steady_clock::now() + *limit;
            // With WNOHANG, waitpid returns 0 while the child still runs.
            while (waitpid(child_, &status, WNOHANG) == 0) {
                if (std::chrono::steady_clock::now() >= deadline) {
                    ::kill(-child_, SIGKILL);
                    // Reaps the killed child and fetches the status used below.
                    waitpid(child_, &status, 0);
                    break;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
        } else {
            waitpid(child_, &status, 0);
        }
        // A program ended by a signal reports 128 plus its number, as shells do: SIGKILL, 9, gives
        // 137.
        result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        child_ = -1;
        result.out = readAll(outName_);
        result.err = readAll(errName_);
    }
    std::remove(outName_.c_str());
    std::remove(errName_.c_str());
    return result;
}

ProgramResult runProgram(const std::string& program, const std::vector<std::string>& arguments,
                         const ProgramLimits& limits) {
    return RunningProgram(program, arguments, limits).wait();
}

std::string commandLineProgram() {
    return ZANVIO_CLI;
}

std::string applicationProgram() {
    return ZANVIO_APP;
}

}  // namespace zanvio::testing
