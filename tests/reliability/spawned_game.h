#pragma once
// The colourflight binary started in the background, to be signalled or killed.
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "app/run_binary.h"

namespace cf::test {

class SpawnedGame {
public:
    // Starts CF_BINARY with `args`; the environment is this one with `env` applied.
    // Output goes to files in `outputFolder`.
    SpawnedGame(const std::vector<std::string>& args, const EnvChanges& env, const std::filesystem::path& outputFolder)
        : errFile_(outputFolder / "stderr") {
        std::vector<std::string> argStrings{CF_BINARY};
        argStrings.insert(argStrings.end(), args.begin(), args.end());
        std::vector<std::string> envStrings = environmentWith(env);
        const std::vector<char*> argv = execList(argStrings);
        const std::vector<char*> envp = execList(envStrings);
        const std::string outFile = (outputFolder / "stdout").string();
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&actions, 2, errFile_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (posix_spawn(&pid_, CF_BINARY, &actions, nullptr, argv.data(), envp.data()) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~SpawnedGame() {
        if (pid_ > 0 && !waited_) {
            kill(pid_, SIGKILL);
            wait();
        }
    }
    SpawnedGame(const SpawnedGame&) = delete;
    SpawnedGame& operator=(const SpawnedGame&) = delete;

    bool started() const { return pid_ > 0; }
    pid_t pid() const { return pid_; }

    // Waits (at most `limit`) until the process catches both SIGINT and SIGTERM,
    // read from /proc: from then on a signal reaches the game's own handling.
    bool waitUntilSignalsAreCaught(std::chrono::milliseconds limit) const {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        const unsigned long long wanted = (1ull << (SIGINT - 1)) | (1ull << (SIGTERM - 1));
        while (std::chrono::steady_clock::now() < deadline) {
            std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
            for (std::string line; std::getline(status, line);) {
                if (line.rfind("SigCgt:", 0) != 0) continue;
                if ((std::stoull(line.substr(7), nullptr, 16) & wanted) == wanted) return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }

    void signal(int number) const { kill(pid_, number); }

    // The exit status as waitpid gives it.
    int wait() {
        int status = 0;
        waitpid(pid_, &status, 0);
        waited_ = true;
        return status;
    }

    // True once the process has ended, with its status as waitpid gives it; never blocks.
    bool exited(int& status) {
        if (waited_) return true;
        if (waitpid(pid_, &status, WNOHANG) != pid_) return false;
        waited_ = true;
        return true;
    }

    std::string errText() const { return readBytes(errFile_); }

private:
    std::filesystem::path errFile_;
    pid_t pid_ = -1;
    bool waited_ = false;
};

}  // namespace cf::test
