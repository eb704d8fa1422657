#pragma once
// Runs the real colourflight binary (CF_BINARY) and captures what it printed and
// how it exited. Output goes through files so large outputs cannot block a pipe.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "store/temp_dir.h"

extern char** environ;

namespace cf::test {

struct RunResult {
    int exitCode = -1;  // -1 when it did not exit normally
    std::string out;
    std::string err;

    std::vector<std::string> errLines() const {
        std::vector<std::string> lines;
        std::istringstream in(err);
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
};

// A refused command prints nothing on stdout and exactly one line on stderr that
// starts with "colourflight: ". Returns that line ("" after a recorded failure).
inline std::string refusalLine(const RunResult& result, int exitCode) {
    EXPECT_EQ(result.exitCode, exitCode) << result.err;
    EXPECT_EQ(result.out, "");
    const std::vector<std::string> lines = result.errLines();
    EXPECT_EQ(lines.size(), 1u) << result.err;
    if (lines.size() != 1) return "";
    EXPECT_EQ(lines[0].find("colourflight: "), 0u) << lines[0];
    return lines[0];
}

// Variables to set (a value) or remove (nullopt) for the child only.
using EnvChanges = std::map<std::string, std::optional<std::string>>;

// This process's environment with `env` applied, as "NAME=value" texts.
inline std::vector<std::string> environmentWith(const EnvChanges& env) {
    std::vector<std::string> envStrings;
    for (char** entry = environ; *entry; ++entry) {
        const std::string text = *entry;
        if (!env.contains(text.substr(0, text.find('=')))) envStrings.push_back(text);
    }
    for (const auto& [name, value] : env) {
        if (value) envStrings.push_back(name + "=" + *value);
    }
    return envStrings;
}

// The null-terminated pointer list exec takes; valid while `texts` lives unchanged.
inline std::vector<char*> execList(std::vector<std::string>& texts) {
    std::vector<char*> list;
    for (std::string& text : texts) list.push_back(text.data());
    list.push_back(nullptr);
    return list;
}

// Runs `program` (a path) with `args`; posix_spawnp looks a bare name up in PATH.
inline RunResult runProgram(const std::string& program, const std::vector<std::string>& args,
                            const EnvChanges& env = {}) {
    TempDir capture;
    const std::string outFile = (capture / "stdout").string();
    const std::string errFile = (capture / "stderr").string();

    std::vector<std::string> argStrings{program};
    argStrings.insert(argStrings.end(), args.begin(), args.end());
    std::vector<std::string> envStrings = environmentWith(env);
    const std::vector<char*> argv = execList(argStrings);
    const std::vector<char*> envp = execList(envStrings);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t child = 0;
    const int spawned = posix_spawnp(&child, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);

    RunResult result;
    if (spawned != 0) {
        ADD_FAILURE() << "could not start " << program << ": " << spawned;
        return result;
    }
    int status = 0;
    waitpid(child, &status, 0);
    if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
    result.out = readBytes(outFile);
    result.err = readBytes(errFile);
    return result;
}

inline RunResult runColourflight(const std::vector<std::string>& args, const EnvChanges& env = {}) {
    return runProgram(CF_BINARY, args, env);
}

}  // namespace cf::test
