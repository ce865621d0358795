#include "tests/support/run_program.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

extern char** environ;

namespace zanvio::testing {
namespace {

std::string readAll(const std::string& path) {
    std::ifstream file(path);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

}  // namespace

ProgramResult runProgram(const std::string& program, const std::vector<std::string>& arguments,
                         const ProgramLimits& limits) {
    char outName[] = "/tmp/zanvio-test-out-XXXXXX";
    char errName[] = "/tmp/zanvio-test-err-XXXXXX";
    const int outFile = mkstemp(outName);
    const int errFile = mkstemp(errName);

    std::vector<std::string> words{program};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (auto& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);

    ProgramResult result;
    // Only calls that are safe between fork and exec in a process with threads.
    const pid_t child = ::fork();
    if (child == 0) {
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
    if (child > 0) {
        int status = 0;
        waitpid(child, &status, 0);
        result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    close(outFile);
    close(errFile);
    result.out = readAll(outName);
    result.err = readAll(errName);
    std::remove(outName);
    std::remove(errName);
    return result;
}

std::string commandLineProgram() {
    return ZANVIO_CLI;
}

std::string applicationProgram() {
    return ZANVIO_APP;
}

}  // namespace zanvio::testing
