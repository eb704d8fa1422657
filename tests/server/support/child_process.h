#pragma once
// A program started in the background for a test or a benchmark, its output in
// files, signalled and waited for with a bound.
#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace cf::test {

class ChildProcess {
public:
    // Starts `args[0]` with `args`; stdout and stderr to `outputBase`.out / .err.
    ChildProcess(const std::vector<std::string>& args, const std::filesystem::path& outputBase);
    ~ChildProcess();  // SIGKILL and reaped, when still running
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    pid_t pid() const { return pid_; }
    bool running();
    void signal(int number);
    // The exit code (128 + signal when killed), or -1 when it did not end within `limit`.
    int wait(std::chrono::milliseconds limit);
    std::string out() const;
    std::string err() const;

private:
    pid_t pid_ = -1;
    bool reaped_ = false;
    int code_ = -1;
    std::filesystem::path outFile_, errFile_;
};

// Runs to the end (bounded); the exit code, and stdout in `out` when given.
int runToEnd(const std::vector<std::string>& args, const std::filesystem::path& outputBase,
             std::chrono::milliseconds limit, std::string* out = nullptr);

// A free TCP port on 127.0.0.1 (bound and released; the caller binds it soon after).
int freeLoopbackPort();

// A fresh folder under the system's temporary folder, removed with this object.
class TempFolder {
public:
    explicit TempFolder(const std::string& prefix);
    ~TempFolder();
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

std::string readFile(const std::filesystem::path& file);

}  // namespace cf::test
