#pragma once
// The colourflight binary run as an unprivileged player (see store/other_user.h):
// the faults of file permissions show only to a user that is not root.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "app/run_binary.h"
#include "store/other_user.h"

namespace cf::test {

// The game run as the unprivileged user, with HOME and the config folder in `home`.
inline RunResult runAsPlayer(const std::filesystem::path& home, std::vector<std::string> args) {
    TempDir capture;
    giveToUnprivilegedUser(capture.path());
    const std::filesystem::path outFile = capture / "stdout";
    const std::filesystem::path errFile = capture / "stderr";
    std::vector<std::string> argStrings{CF_BINARY};
    argStrings.insert(argStrings.end(), args.begin(), args.end());
    std::vector<std::string> envStrings = environmentWith(
        {{"HOME", home.string()}, {"XDG_CONFIG_HOME", (home / "config").string()}, {"XDG_DATA_HOME", std::nullopt}});
    const std::vector<char*> argv = execList(argStrings);
    const std::vector<char*> envp = execList(envStrings);
    const pid_t child = fork();
    if (child == 0) {
        const int out = ::open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (out < 0 || err < 0 || ::dup2(out, 1) < 0 || ::dup2(err, 2) < 0) _exit(126);
        if (!becomeUnprivilegedUser()) _exit(125);
        ::execve(CF_BINARY, argv.data(), envp.data());
        _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    RunResult result;
    if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
    result.out = readBytes(outFile);
    result.err = readBytes(errFile);
    return result;
}

}  // namespace cf::test
