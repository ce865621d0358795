#include "tests/support/run_program.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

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

ProgramResult runProgram(const std::string& program, const std::vector<std::string>& arguments) {
    char outName[] = "/tmp/zanvio-test-out-XXXXXX";
    char errName[] = "/tmp/zanvio-test-err-XXXXXX";
    const int outFile = mkstemp(outName);
    const int errFile = mkstemp(errName);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, outFile, 1);
    posix_spawn_file_actions_adddup2(&actions, errFile, 2);

    std::vector<std::string> words{program};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (auto& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);

    ProgramResult result;
    pid_t child = 0;
    if (posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        waitpid(child, &status, 0);
        result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    posix_spawn_file_actions_destroy(&actions);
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
