#pragma once
// Runs an executable as a child process with exactly the environment given, and keeps its exit
// code and both streams: what a user's shell or a script sees.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/fixtures/Fixtures.h"

namespace qrb::test {

struct ProgramRun {
    int exit = -1;  // -1 when it did not end normally
    std::string out;
    std::string err;
};

// PATH alone, as a script run from an empty environment has it.
inline std::vector<std::string> PathOnlyEnvironment() { return {"PATH=/usr/local/bin:/usr/bin:/bin"}; }

inline ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& args,
                             const std::vector<std::string>& environment) {
    TempDir streams;
    const std::string outPath = streams.File("out"), errPath = streams.File("err");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (const std::string& e : environment) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    ProgramRun run;
    pid_t pid = 0;
    int status = 0;
    if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data()) == 0 &&
        waitpid(pid, &status, 0) == pid && WIFEXITED(status))
        run.exit = WEXITSTATUS(status);
    posix_spawn_file_actions_destroy(&actions);
    auto slurp = [](const std::string& path) {
        std::ostringstream text;
        text << std::ifstream(path).rdbuf();
        return text.str();
    };
    run.out = slurp(outPath);
    run.err = slurp(errPath);
    return run;
}

}  // namespace qrb::test
